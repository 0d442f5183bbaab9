// Every byte from 0 to 255, the C1 controls in UTF-8 and malformed UTF-8, fed through each
// message of the batch modes: the board's texts, the host's names (the directory in the
// refusals, the list directory's files), the input of an apply and its file name. Nothing that
// reaches standard output or standard error may be a control but the line end.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "batch/apply.hpp"
#include "batch/batch_support.hpp"
#include "batch/check.hpp"
#include "batch/report.hpp"
#include "batch/shown_text.hpp"
#include "fileio/board_lock.hpp"
#include "fileio/own_directory.hpp"
#include "journal/journal.hpp"
#include "records/board_directory.hpp"
#include "test_support/board_records.hpp"
#include "test_support/control_free.hpp"
#include "test_support/temp_board.hpp"
#include "test_support/unprivileged.hpp"

namespace brix::batch {
namespace {

using records::BaseField;
using testing::FirstControl;
using testing::FullBase;
using testing::MakeGroup;
using testing::RecordBytes;
using testing::Visible;

using Mode = std::function<int(std::ostream&, std::ostream&)>;

Mode Apply(std::string input, bool dryRun, std::string inputName = "-") {
  return [=](std::ostream& out, std::ostream& err) {
    std::istringstream in(input);
    return ApplyToBoard(inputName, dryRun, in, out, err);
  };
}

const Mode kDump = [](std::ostream& out, std::ostream& err) { return DumpBoard(out, err); };
const Mode kCheck = [](std::ostream& out, std::ostream& err) { return CheckBoard(out, err); };

// Both streams free of controls; returns the run for checks of its own.
testing::Run ExpectControlFree(const Mode& mode, const std::string& what) {
  const testing::Run run = testing::Captured(mode);
  EXPECT_EQ(FirstControl(run.out), "") << what << ": " << Visible(run.out);
  EXPECT_EQ(FirstControl(run.err), "") << what << ": " << Visible(run.err);
  return run;
}

// The pieces that each message is fed one at a time: every byte, the C1 controls in UTF-8,
// and malformed UTF-8.
std::vector<std::string> Pieces() {
  std::vector<std::string> pieces;
  for (int b = 0; b < 256; ++b) pieces.emplace_back(1, static_cast<char>(b));
  for (int c = 0x80; c <= 0x9F; ++c) pieces.push_back(std::string("\xC2") + static_cast<char>(c));
  for (const char* bad : {"\xC0\x9B", "\xED\xA0\x80", "\xE2\x82", "\xF8\x88\x80\x80\x80"}) {
    pieces.emplace_back(bad);
  }
  return pieces;
}

// What a host name may hold: every byte but the zero byte and the slash, in as few names as
// fit (a name holds at most 255 bytes).
std::vector<std::string> HostNames() {
  std::string all;
  for (char c : testing::HostileBytes()) {
    if (c != '\0' && c != '/') all.push_back(c);
  }
  return {all.substr(0, 254), all.substr(254)};  // the single bytes, then the UTF-8 forms
}

// The current directory for a while.
class InDirectory {
 public:
  explicit InDirectory(const std::filesystem::path& dir)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

void WriteSmallBoard(const std::filesystem::path& dir) {
  std::ofstream(dir / "database.cfg", std::ios::binary) << RecordBytes(std::vector{FullBase({})});
}

TEST(HostileTextTest, TheRefusalsNameTheDirectoryEscaped) {
  for (const std::string& name : HostNames()) {
    const test::TempDir top;
    const std::filesystem::path dir = top.Path() / name;
    std::filesystem::create_directory(dir);
    {
      const InDirectory here(dir);
      const std::vector<std::pair<const char*, Mode>> modes = {{"dump", kDump},
                                                               {"check", kCheck},
                                                               {"dry run", Apply("{}", true)},
                                                               {"apply", Apply("{}", false)}};
      for (const auto& [what, mode] : modes) {
        const testing::Run run = ExpectControlFree(mode, what);
        EXPECT_NE(run.err.find(" holds no board"), std::string::npos) << what << ": " << run.err;
      }
      WriteSmallBoard(dir);
      auto claimed = records::ClaimBoard();
      ASSERT_TRUE(std::holds_alternative<records::ClaimedBoard>(claimed));
      const testing::Run run = ExpectControlFree(Apply("{}", false), "already open");
      EXPECT_NE(run.err.find(" is already open in brixdbm process "), std::string::npos) << run.err;
    }
    // The lock file root made there is not another account's to lock.
    std::filesystem::permissions(dir, std::filesystem::perms(0311));
    const int result = test::RunUnprivileged([&] {
      // The child ends with the action: no way back to the test's own directory is needed,
      // and none may exist for this account (a checkout only root may enter).
      if (::chdir(dir.c_str()) != 0) return 3;
      const testing::Run run = testing::Captured(Apply("{}", false));
      if (run.err.find("cannot lock the board in ") == std::string::npos) return 1;
      return FirstControl(run.err).empty() && FirstControl(run.out).empty() ? 0 : 2;
    });
    EXPECT_EQ(result, 0) << "1: not refused so, 2: a control got out, 3: cannot enter; "
                         << Visible(name);
  }
}

TEST(HostileTextTest, CheckNamesEveryListFileEscaped) {
  testing::TempBoard board;
  board.Write("database.cfg", RecordBytes(std::vector{FullBase({})}));
  board.Write("syspaths.cfg", testing::SysPathsWith("NETS"));
  board.MakeDir("NETS");
  std::size_t files = 0;
  for (const std::string& piece : Pieces()) {
    if (piece == std::string(1, '\0') || piece == "/") continue;
    std::ofstream(board.Dir() / "NETS" / (piece + ".NET")) << "X\r\n";
    ++files;
  }
  const testing::Run run = ExpectControlFree(kCheck, "check");
  EXPECT_EQ(run.status, 5) << run.err;
  // Each file is named, none dropped for its name.
  std::size_t named = 0;
  for (std::size_t at = 0; (at = run.out.find("\nnetwork list file ", at)) != std::string::npos;) {
    ++named;
    ++at;
  }
  EXPECT_EQ(named, files) << Visible(run.out);
}

// Every byte in each text field of the bases and groups, in a list file, and in the list
// directory's name.
TEST(HostileTextTest, TheBoardsBytesInEveryReportAndMessage) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  testing::TempBoard board;
  std::vector<records::MessageBaseRecord> bases;
  std::vector<records::GroupRecord> groups;
  // Two bases for each 8 bytes, so that file names and long names are shared and every
  // finding names them; their group matches none.
  for (std::size_t at = 0; at < all.size(); at += 8) {
    const std::string chunk = all.substr(at / 32 * 32, 32);
    for (int twice = 0; twice < 2; ++twice) {
      bases.push_back(FullBase({{BaseField::FileName, all.substr(at, 8)},
                                {BaseField::LongName, chunk},
                                {BaseField::Path, chunk},
                                {BaseField::Group, 'Z'}}));
    }
    groups.push_back(MakeGroup(static_cast<std::uint8_t>(0x80 + at / 8),
                               static_cast<std::uint8_t>(at), chunk.substr(0, 30)));
  }
  bases.push_back(FullBase({{BaseField::FileName, "GENERAL"}, {BaseField::Group, 'Z'}}));
  board.Write("database.cfg", RecordBytes(bases));
  board.Write("DBGROUP.CFG", RecordBytes(groups));
  board.Write("syspaths.cfg", testing::SysPathsWith("NETS"));
  board.Write("NETS/GENERAL.NET", all + "\r\n" + all);

  EXPECT_EQ(ExpectControlFree(kDump, "dump").status, 0);
  EXPECT_EQ(ExpectControlFree(kCheck, "check").status, 5);
  std::string input = R"({"bases": [)";
  for (std::size_t n = 1; n <= bases.size(); ++n) {
    input += (n > 1 ? ", " : "") + std::string(R"({"record": )") + std::to_string(n) +
             R"(, "longName": "X", "path": "Y"})";
  }
  input += "]}";
  EXPECT_EQ(ExpectControlFree(Apply(input, true), "dry run").status, 0);
  EXPECT_EQ(ExpectControlFree(Apply(input, false), "apply").status, 0);

  // The list directory's name, 40 bytes at a time: unreachable, and said so.
  for (std::size_t at = 0; at < all.size(); at += 40) {
    board.Write("syspaths.cfg", testing::SysPathsWith(all.substr(at, 40)));
    const std::string what = "list directory of bytes " + std::to_string(at);
    EXPECT_EQ(ExpectControlFree(kCheck, what).status, 5) << what;
    const std::string list = R"({"bases": [{"record": 1, "networks": "A"}]})";
    EXPECT_EQ(ExpectControlFree(Apply(list, true), what).status, 4) << what;
  }
  EXPECT_EQ(FirstControl(FileErrorText(fileio::FileError(fileio::ErrorCode::PathNotFound, all))),
            "");
}

// Each piece in every place of an apply's input that a fault quotes: members, fields, values of
// each kind, characters refused, a member given twice under a member's name; and in the input's
// file name.
TEST(HostileTextTest, TheApplysInputInEveryFault) {
  testing::TempBoard board;
  board.Write("database.cfg", RecordBytes(std::vector{FullBase({})}));
  board.Write("syspaths.cfg", testing::SysPathsWith("NETS"));
  board.MakeDir("NETS");
  std::vector<std::string> pieces = Pieces();
  // The controls and their neighbours once more, as JSON's escapes.
  for (unsigned c = 0; c <= 0xA0; ++c) {
    char escape[8];
    std::snprintf(escape, sizeof escape, "\\u%04x", c);
    pieces.emplace_back(escape);
  }
  for (const std::string& p : pieces) {
    const std::string input = R"({"bases": [{"record": 1, "longName": "a)" + p + R"(", "path": ")" +
                              p + R"(", "readSL": ")" + p + R"(", "k)" + p +
                              R"(": 1, "networks": "n)" + p + R"("}, {"record": ")" + p +
                              R"("}], "t)" + p + R"(": [{"a": 1, "a": 2}]})";
    const std::string what = "piece " + Visible(p);
    const testing::Run run = ExpectControlFree(Apply(input, true), what);
    EXPECT_EQ(run.status, 4) << what << ": " << Visible(run.err);
    EXPECT_EQ(ExpectControlFree(Apply("", true, "/nonexistent/" + p), what).status, 1) << what;
  }
}

// The texts of an unfinished entry of the journal, which the board's account may have written:
// its time, a base's long name and a list's name, in the lines that tell of its undoing.
TEST(HostileTextTest, TheJournalsTextsInTheLinesOfItsUndoing) {
  testing::TempBoard board;
  board.Write("database.cfg", RecordBytes(std::vector{FullBase({})}));
  board.Write("syspaths.cfg", testing::SysPathsWith("NETS"));
  board.MakeDir("NETS");
  for (const std::string& p : Pieces()) {
    const std::string what = "piece " + Visible(p);
    {
      auto made = fileio::OwnDirectory::Make();
      ASSERT_TRUE(std::holds_alternative<fileio::OwnDirectory>(made));
      journal::Journal journal = journal::Journal::Open(std::get<fileio::OwnDirectory>(made));
      journal::JournalEntry entry;
      entry.time = p;
      entry.mode = "apply";
      journal::BaseImage image;
      image.record = 1;
      // Neither image is on disk, and the list's name names no list: both are said.
      image.before = FullBase({{BaseField::LongName, "a" + p}});
      image.after = image.before;
      image.list = journal::ListImage{"n" + p, "", std::nullopt, ""};
      entry.bases.push_back(image);
      journal.Begin(entry);
    }
    const testing::Run run = ExpectControlFree(Apply(R"({"bases": []})", false), what);
    EXPECT_EQ(run.status, 0) << what << ": " << Visible(run.err);
    EXPECT_NE(run.err.find("An interrupted apply of "), std::string::npos)
        << what << ": " << Visible(run.err);
  }
}

}  // namespace
}  // namespace brix::batch
