/*
 * Collects the process id, user and host name, passing the names through PlainName and filling in
 * a substitute where the user or host comes out empty.
 */
#include "fileio/process_identity.hpp"

#include <pwd.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

namespace brix::fileio {

std::string PlainName(std::string_view text) {
  std::string plain;
  for (char c : text) {
    if (c > ' ' && c < 127 && plain.size() < 64) plain += c;
  }
  return plain;
}

ProcessIdentity ThisProcess() {
  ProcessIdentity who;
  who.pid = ::getpid();
  const uid_t uid = ::geteuid();
  struct passwd entry {};
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
    who.user = PlainName(found->pw_name);
  }
  if (who.user.empty()) who.user = std::to_string(uid);
  if (const char* sudo = std::getenv("SUDO_USER")) who.sudoUser = PlainName(sudo);
  // Zeroed and one byte longer than gethostname may fill, so a cut-off name still ends in a zero.
  char host[HOST_NAME_MAX + 1] = {};
  if (::gethostname(host, sizeof host - 1) == 0) who.host = PlainName(host);
  if (who.host.empty()) who.host = "unknown host";
  return who;
}

}  // namespace brix::fileio
