// Save's checks of the list file it replaces start from what its comparison's reading found
// under the list's name just before (a regular file, its links, owner and mode), and a link
// there is looked at as the write rule looks at one. Each case makes the list's file what
// another program or account might have made it since Show, saves a new list, and holds the
// box and every file against what the write rule says.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "fileio/write_rule.hpp"
#include "mainwindow/base_fixture.hpp"
#include "test_support/unprivileged.hpp"

namespace brix::testing {
namespace {

namespace fs = std::filesystem;
using namespace mainwindow;  // the windows' control handles

struct Case {
  const char* what;
  bool needsRoot;
  // Makes the list's file, NETS/GENERAL.NET, what the case is about, after Show.
  std::function<void(const fs::path& board)> make;
  const char* box;  // a line the Save's box holds
  // What must stand after the Save; empty when it does.
  std::function<std::string(const fs::path& board)> after;
};

struct stat Lstat(const fs::path& file) {
  struct stat info {};
  ::lstat(file.c_str(), &info);
  return info;
}

std::string Bytes(const fs::path& file) {
  std::string bytes;
  if (FILE* in = std::fopen(file.c_str(), "rb")) {
    for (int c; (c = std::fgetc(in)) != EOF;) bytes += static_cast<char>(c);
    std::fclose(in);
  }
  return bytes;
}

const std::string kOld = "OLD 1:1/1\r\n";
const std::string kNew = "NEW 2:2/2\r\n";

const Case kCases[] = {
    {"a hard link from outside the directory is written in place, so that the link stays", false,
     [](const fs::path& b) { fs::create_hard_link(b / "NETS/GENERAL.NET", b / "LIST.LNK"); },
     "Database updated.",
     [](const fs::path& b) -> std::string {
       if (Lstat(b / "NETS/GENERAL.NET").st_ino != Lstat(b / "LIST.LNK").st_ino)
         return "the hard link was broken";
       return Bytes(b / "LIST.LNK") == kNew ? "" : "the other link does not read the new list";
     }},
    {"another account's file keeps its owner, its group and its mode", true,
     [](const fs::path& b) {
       ::chown((b / "NETS/GENERAL.NET").c_str(), test::kUnprivilegedId, test::kUnprivilegedId);
       ::chmod((b / "NETS/GENERAL.NET").c_str(), 0640);
     },
     "Database updated.",
     [](const fs::path& b) -> std::string {
       const struct stat now = Lstat(b / "NETS/GENERAL.NET");
       if (now.st_uid != test::kUnprivilegedId || now.st_gid != test::kUnprivilegedId)
         return "the owner changed";
       return (now.st_mode & 07777) == 0640 ? "" : "the mode changed";
     }},
    {"a link the sysop made is followed and stays a link", false,
     [](const fs::path& b) {
       fs::rename(b / "NETS/GENERAL.NET", b / "REAL.NET");
       fs::create_symlink("../REAL.NET", b / "NETS/GENERAL.NET");
     },
     "Database updated.",
     [](const fs::path& b) -> std::string {
       if (!S_ISLNK(Lstat(b / "NETS/GENERAL.NET").st_mode)) return "the link was replaced";
       return Bytes(b / "REAL.NET") == kNew ? "" : "the file it leads to was not written";
     }},
    {"another account's link to the sysop's file is refused, nothing written", true,
     [](const fs::path& b) {
       fs::rename(b / "NETS/GENERAL.NET", b / "REAL.NET");
       fs::create_symlink("../REAL.NET", b / "NETS/GENERAL.NET");
       ::lchown((b / "NETS/GENERAL.NET").c_str(), test::kUnprivilegedId, test::kUnprivilegedId);
     },
     "leads to a file of another account",
     [](const fs::path& b) -> std::string {
       if (!S_ISLNK(Lstat(b / "NETS/GENERAL.NET").st_mode)) return "the link was replaced";
       return Bytes(b / "REAL.NET") == kOld ? "" : "the file it leads to was written";
     }},
};

TEST(SaveListFileTest, TheWriteRuleHoldsForTheListFoundWhereItWasCompared) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    if (c.needsRoot && ::geteuid() != 0) continue;  // chown and lchown to another account
    ShowSaveFixture f;
    f.WriteGroups({MakeGroup('M', 'M', "Messages")});
    f.WriteBases({FullBase({})});
    f.Board().Write("NETS/GENERAL.NET", kOld);
    ASSERT_EQ(f.Start(), std::nullopt);
    f.ShowItem(0, 0);
    ASSERT_EQ(f.Ctl(kNetworks).Text(), "OLD 1:1/1");
    c.make(f.Board().Dir());
    f.Ctl(kNetworks).SetText("NEW 2:2/2");
    const std::string box = f.Save();
    EXPECT_NE(box.find(c.box), std::string::npos) << box;
    EXPECT_EQ(c.after(f.Board().Dir()), "");
    EXPECT_EQ(f.Board().Entries("NETS"), std::vector<std::string>{"GENERAL.NET"})
        << "a temporary file was left";
  }
}

// The comparison opens the list to write where the account may, and that opening stands for
// the write's own permission check: a list the account may not write still refuses the save,
// whether or not its bytes would change, and one it may write is left untouched by the opening
// when they would not. Run as the unprivileged account, where permissions apply.
TEST(SaveListFileTest, AListTheAccountMayNotWriteRefusesTheSaveWithNothingWritten) {
  struct Permission {
    const char* what;
    const char* list;       // what Networks holds at Save
    fs::perms mode;         // the list's mode, given after Show
    const char* box;        // a line the box holds
    const char* listAfter;  // the list's bytes after the Save
  };
  const Permission cases[] = {
      {"read-only, a new list", "NEW 2:2/2", fs::perms::owner_read, "Nothing was saved",
       "OLD 1:1/1\r\n"},
      {"read-only, the list as it stands", "OLD 1:1/1", fs::perms::owner_read, "Nothing was saved",
       "OLD 1:1/1\r\n"},
      {"writable, the list as it stands", "OLD 1:1/1",
       fs::perms::owner_read | fs::perms::owner_write, "Database updated.", "OLD 1:1/1\r\n"},
  };
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    const Permission& c = cases[i];
    SCOPED_TRACE(c.what);
    // 1 and up: the first check that failed.
    const int failed = test::RunUnprivileged([&c] {
      ShowSaveFixture f;
      f.WriteGroups({MakeGroup('M', 'M', "Messages")});
      f.WriteBases({FullBase({})});
      f.Board().Write("NETS/GENERAL.NET", kOld);
      if (f.Start()) return 1;
      f.ShowItem(0, 0);
      const fs::path list = f.Board().Dir() / "NETS/GENERAL.NET";
      fs::permissions(list, c.mode);
      const struct stat before = Lstat(list);
      const std::string bases = f.Board().Read("database.cfg");
      f.Ctl(kNetworks).SetText(c.list);
      f.Ctl(kReadSL).SetText("55");
      const std::string box = f.Save();
      if (box.find(c.box) == std::string::npos) return 2;
      if (Bytes(list) != c.listAfter) return 3;
      const struct stat after = Lstat(list);
      if (after.st_ino != before.st_ino || after.st_mtim.tv_nsec != before.st_mtim.tv_nsec ||
          after.st_mtim.tv_sec != before.st_mtim.tv_sec)
        return 4;  // the list's file was replaced or written
      const bool saved = std::string(c.box) == "Database updated.";
      if (saved == (f.Board().Read("database.cfg") == bases)) return 5;
      if (f.Board().Entries("NETS") != std::vector<std::string>{"GENERAL.NET"}) return 6;
      return 0;
    });
    EXPECT_EQ(failed, 0);
  }
}

}  // namespace
}  // namespace brix::testing
