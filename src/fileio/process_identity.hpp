#pragma once
// Who this process is, as the lock file and the journal record it: the process id, the user
// (and the sysop behind sudo), the host.

#include <sys/types.h>

#include <string>

namespace brix::fileio {

struct ProcessIdentity {
  pid_t pid = 0;
  std::string user;      // the effective user's name, or its number when it has none
  std::string sudoUser;  // SUDO_USER when set, else empty
  std::string host;
};

ProcessIdentity ThisProcess();

// Only the bytes a user or host name is made of (printable ASCII without blanks), at most 64:
// what another process wrote into a file of ours never reaches the terminal as it stands.
std::string PlainName(std::string_view text);

}  // namespace brix::fileio
