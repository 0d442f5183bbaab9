#pragma once

namespace brix::startup {

// The whole program: options, start-up, the window's event loop. Returns the exit code.
int Main(int argc, char** argv);

}  // namespace brix::startup
