/*
 * Builds small boards on disk from record bytes, runs the dump in this process and checks the JSON
 * it prints. A test first makes a TempBoard and writes the files it needs; RunDump then captures
 * status, output and errors, and DumpJson adds the check for status 0 and the parsing. DumpBoard
 * is handed no path, so the TempBoard must exist before either helper is called. Parsed JSON is
 * compared where values matter, the raw output where bytes or member order do. Several tests also
 * compare the directory before and after the run, because a dump must only read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "batch/batch_support.hpp"
#include "batch/report.hpp"
#include "codepage/escaped_text.hpp"
#include "test_support/board_records.hpp"
#include "test_support/temp_board.hpp"

namespace brix::batch {
namespace {

using brix::testing::MakeGroup;
using brix::testing::RecordBytes;
using brix::testing::TempBoard;
using nlohmann::json;

testing::Run RunDump() {
  return testing::Captured(
      [](std::ostream& out, std::ostream& err) { return DumpBoard(out, err); });
}

// The status check is an EXPECT because gtest's ASSERT macros do not compile in a function that
// returns a value. After a failed run the parse still goes ahead and throws if the output is not
// JSON.
json DumpJson() {
  const testing::Run result = RunDump();
  EXPECT_EQ(result.status, 0) << result.err;
  return json::parse(result.out);
}

// Holds names alone, down through the subdirectories; a test that cares about contents has to
// compare them itself.
std::vector<std::string> DirectoryListing(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    names.push_back(entry.path().lexically_relative(dir).string());
  }
  // Directory iteration has no specified order, so two listings of an unchanged tree are sure to
  // be equal only once sorted.
  std::sort(names.begin(), names.end());
  return names;
}

// Every field set by name; the builder's patterned reserved bytes must not show in the report.
records::MessageBaseRecord EveryFieldSet() {
  using records::BaseField;
  // Age and Tag take the two ends of the signed 16-bit range: read as unsigned, -32768 would be
  // reported as 32768.
  return brix::testing::FullBase({{BaseField::FileName, "GENERAL"},
                                  {BaseField::Path, "C:\\BBS\\FILES\\"},
                                  {BaseField::LongName, "General Chat"},
                                  {BaseField::DbRes, -1},
                                  {BaseField::Group, 'A'},
                                  {BaseField::MaxNo, 500},
                                  {BaseField::ReadSL, 10},
                                  {BaseField::WriteSL, 20},
                                  {BaseField::Age, -32768},
                                  {BaseField::Tag, 32767},
                                  {BaseField::Hra, 2},
                                  {BaseField::QwkNumber, 7},
                                  {BaseField::Co, 3},
                                  {BaseField::Validate, -1},
                                  {BaseField::Freq, 2},
                                  {BaseField::HdCd, 8224}});
}

TEST(DumpTest, EveryFieldOfGroupsAndBases) {
  TempBoard board;
  board.Write("DBGROUP.CFG", RecordBytes(std::vector{MakeGroup('M', 'M', "General"),
                                                     MakeGroup(255, 'F', "Passthru")}));
  board.Write("database.cfg", RecordBytes(std::vector{EveryFieldSet()}));
  const json report = DumpJson();
  // Records count from 1. Codes are reported as numbers, so 'M' becomes 77 and the base's group
  // 'A' becomes 65, while baseType stays a one-character text.
  const json expected = json::parse(R"({
    "groups": [
      {"record": 1, "code": 77, "baseType": "M", "name": "General", "type": "Message"},
      {"record": 2, "code": 255, "baseType": "F", "name": "Passthru", "type": "Passthru"}],
    "bases": [
      {"record": 1, "fileName": "GENERAL", "path": "C:\\BBS\\FILES\\", "longName": "General Chat",
       "dbRes": -1, "group": 65, "maxNo": 500, "readSL": 10, "writeSL": 20, "age": -32768,
       "tag": 32767, "hra": 2, "qwkNumber": 7, "co": 3, "validate": -1, "freq": 2,
       "hdCd": 8224, "networks": null}]})");
  // Whole documents are compared, so a member too many fails as well as one missing. The order of
  // members does not count, since this JSON type sorts them by name.
  EXPECT_EQ(report, expected) << report.dump(2);
}

struct TextCase {
  const char* what;
  std::string bytes;     // stored in the group's name
  std::string expected;  // UTF-8 in the report
};

TEST(DumpTest, TextIsCodePage437WithoutTrailingBlanks) {
  // Control bytes have glyphs in code page 437, so 0x0D in a name is reported as U+266A, not as a
  // carriage return. The final 0xFF becomes U+00A0 and stays, since it is not the blank that gets
  // trimmed. The zero-byte strings pass their length 3, as they would otherwise end after the a.
  const TextCase cases[] = {
      {"plain", "Sysop Corner", "Sysop Corner"},
      {"leading blanks kept", "  Uploads", "  Uploads"},
      {"control glyphs", "\x01\x0D\x1F\x7F", "\u263A\u266A\u25BC\u2302"},
      {"high bytes", "\x80\xB3\xDB\xFF", "\u00C7\u2502\u2588\u00A0"},
      {"zero byte stays U+0000", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"quotes and backslash", "say \"hi\" \\o/", "say \"hi\" \\o/"},
  };
  for (const TextCase& c : cases) {
    TempBoard board;
    // The same kind of byte is reported in two ways: the code 0x0D as the number 13, the base type
    // 0x80 as text, U+00C7. With a code other than 255 and a base type that is neither M nor F,
    // the type is null.
    board.Write("DBGROUP.CFG", RecordBytes(std::vector{MakeGroup('\x0D', '\x80', c.bytes)}));
    const testing::Run result = RunDump();
    ASSERT_EQ(result.status, 0) << c.what << ": " << result.err;
    const json report = json::parse(result.out);
    EXPECT_EQ(report["groups"][0]["name"], c.expected) << c.what;
    EXPECT_EQ(report["groups"][0]["code"], 13) << c.what;
    EXPECT_EQ(report["groups"][0]["baseType"], "\u00C7") << c.what;
    EXPECT_TRUE(report["groups"][0]["type"].is_null()) << c.what;
  }
}

TEST(DumpTest, ZeroByteIsEscapedInTheOutput) {
  TempBoard board;
  board.Write("DBGROUP.CFG", RecordBytes(std::vector{MakeGroup('A', 'M', std::string("a\0", 2))}));
  const testing::Run result = RunDump();
  // Searches the raw output for the six characters of the escape, because parsing would turn them
  // back into a zero byte and hide how it was written.
  EXPECT_NE(result.out.find(R"("a\u0000")"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find('\0'), std::string::npos);
}

TEST(DumpTest, TypesFollowTheGroupDecision) {
  TempBoard board;
  // Code 255 wins over the base type, so (255, 'M') is Passthru and not Message. The small m and
  // the blank are no known base type and give null.
  board.Write("DBGROUP.CFG",
              RecordBytes(std::vector{MakeGroup('A', 'M', ""), MakeGroup('B', 'F', ""),
                                      MakeGroup(255, 'M', ""), MakeGroup('D', 'm', ""),
                                      MakeGroup('E', ' ', "")}));
  const json report = DumpJson();
  const json types = json::array({"Message", "File", "Passthru", nullptr, nullptr});
  // Indexing a const JSON array past its end is undefined, so the sizes must agree before the loop
  // runs.
  ASSERT_EQ(report["groups"].size(), types.size());
  for (std::size_t i = 0; i < types.size(); ++i) {
    EXPECT_EQ(report["groups"][i]["type"], types[i]) << "group " << i + 1;
    EXPECT_EQ(report["groups"][i]["record"], i + 1);
  }
  EXPECT_EQ(report["groups"][4]["baseType"], " ");
}

TEST(DumpTest, OnlyWholeRecordsAreReported) {
  TempBoard board;
  // 200 bytes make one whole group record and 300 bytes two whole base records. What is left over
  // is dropped without an error, as DumpJson also expects status 0.
  board.Write("DBGROUP.CFG", std::string(200, 'G'));
  board.Write("database.cfg", std::string(300, 'B'));
  const json report = DumpJson();
  EXPECT_EQ(report["groups"].size(), 1u);
  EXPECT_EQ(report["bases"].size(), 2u);
}

// A directory with no board at all is refused (board_refusal_test); empty files are a board.
TEST(DumpTest, EmptyFilesGiveEmptyListsAndCreateNothing) {
  TempBoard board;
  board.Write("DBGROUP.CFG", "");
  board.Write("database.cfg", "");
  // Taken after the writes, so that a difference at the end can come only from the dump.
  const auto before = DirectoryListing(board.Dir());
  const json report = DumpJson();
  EXPECT_EQ(report, json::parse(R"({"groups": [], "bases": []})"));
  EXPECT_EQ(DirectoryListing(board.Dir()), before);
}

TEST(DumpTest, TouchesNoFileOfTheBoard) {
  TempBoard board;
  const std::string groups = RecordBytes(std::vector{MakeGroup('A', 'M', "General")});
  const std::string bases = RecordBytes(std::vector{EveryFieldSet()});
  board.Write("DBGROUP.CFG", groups);
  board.Write("database.cfg", bases);
  const auto before = DirectoryListing(board.Dir());
  // The report itself is not needed here; the call still expects status 0, so a dump that failed
  // early does not pass as one that touched nothing.
  DumpJson();
  EXPECT_EQ(DirectoryListing(board.Dir()), before);  // no nettemp.dat, no syspaths.cfg
  EXPECT_EQ(board.Read("DBGROUP.CFG"), groups);
  EXPECT_EQ(board.Read("database.cfg"), bases);
}

TEST(DumpTest, NamesResolveIgnoringCase) {
  TempBoard board;
  // Also shows that a missing database.cfg does not fail the run when the group file is there.
  board.Write("dbgroup.cfg", RecordBytes(std::vector{MakeGroup('A', 'M', "lower case file")}));
  EXPECT_EQ(DumpJson()["groups"][0]["name"], "lower case file");
}

TEST(DumpTest, AnUnreadableFileIsAnErrorOnStderr) {
  TempBoard board;
  // A directory under the file's name can be found but not read as a file. This stops root too,
  // which taking away permission bits would not.
  std::filesystem::create_directory(board.Dir() / "database.cfg");
  const testing::Run result = RunDump();
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.err.find("database.cfg"), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
}

TEST(DumpTest, NetworksAreTheListAsShowReadsIt) {
  struct Case {
    const char* what;
    const char* fileName;  // stored in the base
    const char* listName;  // the file in NETS; nullptr for none
    std::string bytes;     // its contents
    // JSON rather than a string, to tell null, for no list, from "", for a list that is empty.
    json expected;
  };
  // Just one closing line break is dropped: "A\r\n\r\n" gives "A\r\n". A lone LF does not separate
  // lines and shows as its glyph U+25D9. The end-of-file literal is split after \x1A because the B
  // would otherwise be read as one more hex digit.
  const Case cases[] = {
      {"two lines", "GENERAL", "GENERAL.NET", "A 1:2/3\r\nB @4\r\n", "A 1:2/3\r\nB @4"},
      {"last line without a break", "GENERAL", "GENERAL.NET", "A\r\nB", "A\r\nB"},
      {"an empty line at the end", "GENERAL", "GENERAL.NET", "A\r\n\r\n", "A\r\n"},
      {"an empty file", "GENERAL", "GENERAL.NET", "", ""},
      {"code page glyphs, a lone LF is one", "GENERAL", "GENERAL.NET", "Caf\x82\nX\x01\r\n",
       "Caf\u00E9\u25D9X\u263A"},
      {"end-of-file byte ends the list", "GENERAL", "GENERAL.NET",
       "A\r\n\x1A"
       "B\r\n",
       "A"},
      {"name found ignoring case", "GENERAL", "general.net", "A\r\n", "A"},
      {"leading blanks of the file name left out", "  SYSOP", "SYSOP.NET", "A\r\n", "A"},
      {"no list file", "GENERAL", nullptr, "", nullptr},
      {"a file name that leads out of the directory", "../X", nullptr, "", nullptr},
  };
  for (const Case& c : cases) {
    TempBoard board;
    board.Write("syspaths.cfg", testing::SysPathsWith("NETS"));
    // Made for every case, so that a null comes from the list file and not from a missing
    // directory.
    board.MakeDir("NETS");
    // The file name ../X would lead from NETS to this file; following it would report "outside"
    // where null is expected.
    board.Write("X.NET", "outside\r\n");
    if (c.listName != nullptr) board.Write(std::string("NETS/") + c.listName, c.bytes);
    board.Write(
        "database.cfg",
        RecordBytes(std::vector{testing::FullBase({{records::BaseField::FileName, c.fileName}})}));
    const json report = DumpJson();
    EXPECT_EQ(report["bases"][0]["networks"], c.expected) << c.what;
  }
}

TEST(DumpTest, NetworksAreNullWhenTheDirectoryCannotBeReached) {
  TempBoard board;
  // An unreachable list directory costs the report only its networks; the dump still ends with
  // status 0.
  board.Write("syspaths.cfg", testing::SysPathsWith("C:\\BBS\\NETS"));
  board.Write("database.cfg", RecordBytes(std::vector{testing::FullBase({})}));
  EXPECT_TRUE(DumpJson()["bases"][0]["networks"].is_null());
}

TEST(DumpTest, NetworksFollowTheOtherFieldsOfABase) {
  TempBoard board;
  board.Write("database.cfg", RecordBytes(std::vector{testing::FullBase({})}));
  const std::string out = RunDump().out;
  // Looks at the raw text because the parsed JSON no longer has the order in which members were
  // written.
  EXPECT_LT(out.find("\"hdCd\""), out.find("\"networks\"")) << out;
}

TEST(DumpTest, TheDemoBoardIsReportedAndLeftAsItWas) {
  TempBoard board;
  testing::CopyDemoBoard(board.Dir());
  const auto listing = DirectoryListing(board.Dir());
  std::vector<std::string> contents;
  for (const std::string& name : listing) {
    // Directories are in the listing but have no bytes to read. Contents are kept in listing
    // order, so the second pass below lines up with this one.
    if (std::filesystem::is_regular_file(board.Dir() / name)) contents.push_back(board.Read(name));
  }

  const json report = DumpJson();
  ASSERT_EQ(report["groups"].size(), 4u);
  ASSERT_EQ(report["bases"].size(), 13u);
  EXPECT_EQ(report["bases"][7]["longName"], "Caf\u00E9 Fran\u00E7ais");
  EXPECT_EQ(report["bases"][8]["group"], 'X');
  EXPECT_EQ(report["bases"][3]["hdCd"], 1);
  // The first three bases show the three states of networks: lines, an empty list and no list.
  EXPECT_EQ(report["bases"][0]["networks"], "FIDONET 1:234/5\r\nWWIVNET @1234");
  EXPECT_EQ(report["bases"][1]["networks"], "");
  EXPECT_TRUE(report["bases"][2]["networks"].is_null());

  EXPECT_EQ(DirectoryListing(board.Dir()), listing);
  std::vector<std::string> after;
  for (const std::string& name : listing) {
    if (std::filesystem::is_regular_file(board.Dir() / name)) after.push_back(board.Read(name));
  }
  EXPECT_EQ(after, contents);
}

// The report is written as it is made; its bytes are those of the whole document dumped by the
// JSON library with an indent of two and then escaped, whatever bytes the board holds.
TEST(DumpTest, WrittenInTheBytesOfTheLibrarysIndentedDocument) {
  using Ordered = nlohmann::ordered_json;
  // The ordered JSON type keeps members as they were read; the plain one would sort them and
  // differ by order alone. This checks layout and escaping, while the values are the other tests'
  // concern.
  auto asTheLibraryWrites = [](const std::string& out) {
    return codepage::EscapedText(Ordered::parse(out).dump(2), codepage::TextOrigin::Host,
                                 codepage::TextForm::JsonDocument) +
           '\n';
  };
  std::string every;  // every byte but the blank, which a field's end trims
  for (int b = 0; b < 256; ++b) {
    if (b != ' ') every.push_back(static_cast<char>(b));
  }
  struct Case {
    const char* what;
    int groups;
    int bases;
  };
  for (const Case c : {Case{"no groups, no bases", 0, 0}, Case{"groups only", 3, 0},
                       Case{"bases only", 0, 2}, Case{"every byte in every text", 9, 9}}) {
    TempBoard board;
    board.Write("syspaths.cfg", testing::SysPathsWith("NETS"));
    board.MakeDir("NETS");
    std::vector<records::GroupRecord> groups;
    std::vector<records::MessageBaseRecord> bases;
    for (int i = 0; i < c.groups; ++i) {
      // Nine groups just use up the 255 bytes: the ninth starts at 240 and gets the last 15. A
      // tenth would start at 270, past the end, and substr would throw.
      groups.push_back(MakeGroup(static_cast<std::uint8_t>(i * 29), static_cast<std::uint8_t>(i),
                                 every.substr(static_cast<std::size_t>(i) * 30, 30)));
    }
    for (int i = 0; i < c.bases; ++i) {
      // The start wraps round to stay inside the string: the ninth base begins at 256 % 255 = 1.
      const std::string part = every.substr(static_cast<std::size_t>(i) * 32 % every.size(), 32);
      const std::string fileName = "B" + std::to_string(i);
      bases.push_back(testing::FullBase({{records::BaseField::FileName, fileName},
                                         {records::BaseField::LongName, part},
                                         {records::BaseField::Path, part.substr(0, 20)},
                                         {records::BaseField::ReadSL, -i * 1000},
                                         {records::BaseField::Group, 255 - i}}));
      // Bases with an even index get a list and the others none, so both text and null are written
      // for networks.
      if (i % 2 == 0) board.Write("NETS/" + fileName + ".NET", every + "\r\n" + part);
    }
    // Written even with no records, since the dump needs a board to be there and empty files are
    // one.
    board.Write("DBGROUP.CFG", RecordBytes(groups));
    board.Write("database.cfg", RecordBytes(bases));
    const testing::Run result = RunDump();
    ASSERT_EQ(result.status, 0) << c.what << ": " << result.err;
    EXPECT_EQ(result.out, asTheLibraryWrites(result.out)) << c.what;
  }
}

}  // namespace
}  // namespace brix::batch
