// Save writes through the journal: one entry with the record's and the list's bytes before and
// after, marked done once both are written, and the temporary list file it named gone.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "fileio/process_identity.hpp"
#include "journal/journal.hpp"
#include "mainwindow/base_fixture.hpp"
#include "test_support/fixture_board.hpp"

namespace brix::testing {
namespace {

using namespace mainwindow;  // the windows' control handles

TEST(SaveJournalTest, ASaveIsOneEntryOfItsBeforeAndAfterBytesMarkedDone) {
  ShowSaveFixture f;
  fixture::Write(f.Board());
  ASSERT_EQ(f.Start(), std::nullopt);
  const std::string bases = f.Board().Read("database.cfg");
  f.ShowItem(fixture::kAlphaItem, 0);  // General Chat, record 1
  f.Ctl(kReadSL).SetText("33");
  f.Ctl(kNetworks).SetText("NEW 1:2/3");
  ASSERT_NE(f.Save().find("Database updated."), std::string::npos);

  const auto entries = journal::ReadEntries(f.Board().Read(".brixdbm/journal"));
  ASSERT_EQ(entries.size(), 1u);
  const journal::JournalEntry& entry = entries[0].entry;
  EXPECT_EQ(entries[0].state, journal::EntryState::Done);
  EXPECT_EQ(entry.mode, "window");
  EXPECT_EQ(entry.user, fileio::ThisProcess().user);
  EXPECT_EQ(entry.host, fileio::ThisProcess().host);
  ASSERT_EQ(entry.bases.size(), 1u);
  const journal::BaseImage& base = entry.bases[0];
  EXPECT_EQ(base.record, fixture::kGeneral);
  auto bytes = [](const records::MessageBaseRecord& r) {
    return std::string(r.Raw().begin(), r.Raw().end());
  };
  EXPECT_EQ(bytes(base.before), bases.substr(0, 131));
  EXPECT_EQ(bytes(base.after), f.Board().Read("database.cfg").substr(0, 131));
  EXPECT_EQ(base.after.Number(records::BaseField::ReadSL), 33);
  ASSERT_TRUE(base.list.has_value());
  EXPECT_EQ(base.list->name, "NETS\\GENERAL.NET");
  EXPECT_EQ(base.list->before, fixture::kGeneralList);
  EXPECT_EQ(base.list->after, "NEW 1:2/3\r\n");
  EXPECT_EQ(base.list->temporary.rfind(".brix-new-", 0), 0u);
  EXPECT_EQ(f.Board().Entries("NETS"), (std::vector<std::string>{"GENERAL.NET", "UPLOADS.NET"}));

  // A second save is a second entry; the journal is only added to.
  const std::string first = f.Board().Read(".brixdbm/journal");
  f.Ctl(kReadSL).SetText("34");
  ASSERT_NE(f.Save().find("Database updated."), std::string::npos);
  const std::string both = f.Board().Read(".brixdbm/journal");
  EXPECT_EQ(both.substr(0, first.size()), first);
  EXPECT_EQ(journal::ReadEntries(both).back().entry.sequence, 2u);
}

// The list file is written only when its bytes would change: one that holds the very bytes the
// save would write stays the same file, untouched, and the entry names no list; any other is
// replaced and journaled with the bytes the save compared as its old ones.
TEST(SaveJournalTest, AListIsWrittenOnlyWhenItsBytesWouldChange) {
  struct Case {
    const char* what;
    std::string onDisk;
    std::optional<std::string> typed;  // nothing: the Networks box as shown
    std::string after;
  };
  const Case cases[] = {
      {"as shown", "A\r\nB\r\n", std::nullopt, "A\r\nB\r\n"},
      {"as shown, without the last break", "A\r\nB", std::nullopt, "A\r\nB\r\n"},
      {"an empty file, as shown", "", std::nullopt, "\r\n"},
      {"edited", "A\r\n", "B", "B\r\n"},
      {"edited to what it held", "A\r\n", "A", "A\r\n"},
  };
  for (const Case& c : cases) {
    ShowSaveFixture f;
    f.WriteGroups({MakeGroup('M', 'M', "Messages")});
    f.WriteBases({FullBase({})});
    f.Board().Write("NETS/GENERAL.NET", c.onDisk);
    ASSERT_EQ(f.Start(), std::nullopt);
    const std::string list = (f.Board().Dir() / "NETS/GENERAL.NET").string();
    struct stat before {};
    ASSERT_EQ(::stat(list.c_str(), &before), 0);
    f.ShowItem(0, 0);
    if (c.typed) f.Ctl(kNetworks).SetText(*c.typed);
    ASSERT_NE(f.Save().find("Database updated."), std::string::npos) << c.what;
    EXPECT_EQ(f.Board().Read("NETS/GENERAL.NET"), c.after) << c.what;
    struct stat now {};
    ASSERT_EQ(::stat(list.c_str(), &now), 0);
    const bool written = c.after != c.onDisk;
    EXPECT_EQ(now.st_ino != before.st_ino, written) << c.what;
    const auto entries = journal::ReadEntries(f.Board().Read(".brixdbm/journal"));
    ASSERT_EQ(entries.size(), 1u) << c.what;
    const journal::BaseImage& base = entries[0].entry.bases.at(0);
    ASSERT_EQ(base.list.has_value(), written) << c.what;
    if (written) {
      EXPECT_EQ(base.list->before, c.onDisk) << c.what;
      EXPECT_EQ(base.list->after, c.after) << c.what;
    }
    EXPECT_EQ(f.Board().Entries("NETS"), std::vector<std::string>{"GENERAL.NET"}) << c.what;
  }
}

}  // namespace
}  // namespace brix::testing
