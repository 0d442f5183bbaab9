#pragma once
// What another program changed on disk in the base shown since the window read it (or last
// saved it): Save asks before it writes over such a change.

#include <optional>
#include <string>
#include <string_view>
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

// One field Save writes, or the network list, that another program changed on disk since the
// window knew it, with the line that names it: changed on disk only ("Read SL: 10 when shown,
// 30 now: taken from disk") or changed by the operator too, to another value ("Write SL: 20
// when shown, 25 on disk, 40 yours: yours kept"), as a merge treats it.
struct DiskChange {
  std::string_view caption;
  bool yoursToo = false;
  std::string line;
};

// The changes between `shown` and `now` of every field Save writes with the window as it is;
// `yours` is what the window would write, `edited` says by binding row whether the operator
// edited the row's box. The bytes no field covers never count, since Save takes them from disk.
std::vector<DiskChange> ChangedFields(forms::Window& form1, const records::MessageBaseRecord& shown,
                                      const records::MessageBaseRecord& now,
                                      const records::MessageBaseRecord& yours,
                                      const std::vector<bool>& edited);

// The change of a network list whose bytes are not what the window knew, or nothing when
// they are; `edited`: the operator edited the Networks box.
std::optional<DiskChange> ChangedList(const ListOnDisk& shown,
                                      const std::optional<std::string>& now, bool edited);

// The question of the Merge / Overwrite / Cancel box for those changes.
std::string ChangesQuestion(const std::vector<DiskChange>& changes);

// What the status line says after a merge of them: "Merged 2 changes from disk; check and
// save", or, when some were changed on both sides, "Merged 2 changes; Write SL changed on
// both sides, yours kept".
std::string MergedMessage(const std::vector<DiskChange>& changes);

}  // namespace brix::mainwindow
