#pragma once
// What another program changed on disk in the base shown since the window read it (or last
// saved it): Save asks before it writes over such a change.

#include <optional>
#include <string>
#include <vector>

#include "records/message_base_record.hpp"

namespace brix::forms {
class Window;
}

namespace brix::mainwindow {

// A base's network list file as the window last knew it: its board name and its bytes
// (nothing: there was no such file).
struct ListOnDisk {
  std::string name;
  std::optional<std::string> bytes;
};

// One line per field that Save writes with the window as it is whose bytes differ between
// `shown` and `now`, named by its caption: "Read SL: 10 when shown, 30 now". The bytes no
// field covers never count, since Save takes them from disk.
std::vector<std::string> ChangedFields(forms::Window& form1,
                                       const records::MessageBaseRecord& shown,
                                       const records::MessageBaseRecord& now);

// The line for a network list whose bytes are not what the window knew, or nothing when
// they are.
std::optional<std::string> ChangedList(const ListOnDisk& shown,
                                       const std::optional<std::string>& now);

// The question of the Yes/No box for those lines.
std::string ChangesQuestion(const std::vector<std::string>& changes);

}  // namespace brix::mainwindow
