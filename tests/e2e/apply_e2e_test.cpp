// The apply beside the real editor: refused while the editor has the board open, a dry run
// allowed, the apply itself once the editor has quit, and the next editor shows its result.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "e2e/session_support.hpp"
#include "e2e/vterm_session.hpp"
#include "fileio/process_identity.hpp"
#include "test_support/fixture_board.hpp"
#include "test_support/temp_dir.hpp"

namespace brix::e2e {
namespace {

namespace fs = std::filesystem;

// Maps each regular file's path, relative to the directory, to its raw bytes, so comparing two
// maps with == catches an added or removed file as well as a changed byte. Directories themselves,
// permissions and file times are not compared.
std::map<std::string, std::string> Files(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    std::ifstream in(e.path(), std::ios::binary);
    files[fs::relative(e.path(), dir).string()].assign(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

TEST(ApplyE2e, AnApplyWaitsForTheEditorToQuit) {
  test::TempDir board;
  testing::fixture::Write(board);
  board.Write("changes.json", R"({"bases": [{"record": 1, "longName": "General Talk"}]})");
  const std::string dir = board.Path().string();

  VtermSession editor(BrixdbmIn(dir));
  ASSERT_TRUE(editor.WaitForText("General Chat")) << editor.ScreenText();
  // Taken only once the editor has drawn its window, because the index nettemp.dat stands on disk
  // while the window is up; an earlier snapshot could lack it and fail the comparisons below.
  const auto before = Files(board.Path());

  VtermSession refused(BrixdbmIn(dir, {"--apply", "changes.json"}));
  EXPECT_EQ(refused.WaitExit(), 3);
  // The message must name the running editor's own process id; user and host are taken from the
  // test process, since it started the editor on the same machine.
  EXPECT_NE(refused.Output().find("brixdbm: the board in " + fs::canonical(dir).string() +
                                  " is already open in brixdbm process " +
                                  std::to_string(editor.Pid()) + " of " +
                                  fileio::ThisProcess().user + " on " + fileio::ThisProcess().host),
            std::string::npos)
      << refused.Output();
  EXPECT_EQ(Files(board.Path()), before);

  VtermSession dry(BrixdbmIn(dir, {"--apply", "changes.json", "--dry-run"}));
  EXPECT_EQ(dry.WaitExit(), 0);
  EXPECT_NE(dry.Output().find("record 1 (General Chat): longName \"General Chat\" -> \"General "
                              "Talk\"\r\ndry run: 1 base would change, 0 network lists would "
                              "be written; nothing was written\r\n"),
            std::string::npos)
      << dry.Output();
  EXPECT_EQ(Files(board.Path()), before);

  // Nothing was edited, so Alt+Q quits without a question. Waiting for the exit matters: an apply
  // started sooner could still find the board open.
  editor.Alt('q');
  EXPECT_EQ(editor.WaitExit(), 0);

  VtermSession apply(BrixdbmIn(dir, {"--apply", "changes.json"}));
  EXPECT_EQ(apply.WaitExit(), 0);
  EXPECT_NE(apply.Output().find("1 base changed"), std::string::npos) << apply.Output();

  // A fresh session has to load the board from disk, so the new name on its screen shows that the
  // apply was stored.
  VtermSession next(BrixdbmIn(dir));
  ASSERT_TRUE(next.WaitForText("General Talk")) << next.ScreenText();
  next.Alt('q');
  EXPECT_EQ(next.WaitExit(), 0);
}

}  // namespace
}  // namespace brix::e2e
