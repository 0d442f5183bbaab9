#include "startup/program.hpp"

namespace brix::startup {

int Main(int, char**) { return 0; }

}  // namespace brix::startup
