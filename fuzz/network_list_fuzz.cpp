// A base's network list as Show reads it: the bytes stand in the list file of the demo
// board's first base, Show reads that base and puts the list into the multi-line box of the
// window, where it is drawn and walked through. The dump reads the same list and must agree
// with Show about what it holds.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/board_files.hpp"
#include "fileio/record_file.hpp"
#include "forms/canvas.hpp"
#include "forms/cell_grid.hpp"
#include "forms/input_event.hpp"
#include "forms/text_editor.hpp"
#include "mainwindow/shown_base.hpp"
#include "records/index_entry.hpp"
#include "records/system_paths.hpp"
#include "scratch_board.hpp"

namespace {

// The working index, where the program keeps it.
const std::string kIndexName{brix::records::kIndexFileName};

using brix::fuzz::Fail;
using brix::fuzz::ScratchBoard;
namespace forms = brix::forms;
namespace records = brix::records;

// The Networks box of the main window, in cells.
constexpr int kCols = 38;
constexpr int kRows = 6;

struct Board {
  records::SystemPaths paths;
  std::vector<records::GroupRecord> groups;
  records::IndexEntry entry;  // the base whose list the input is
  records::IndexLayout layout;
  std::string listFile;  // its list file, a path inside the board
};

Board& TheBoard() {
  static Board board = [] {
    const brix::fuzz::InBoard here;
    Board b;
    auto file = brix::fileio::RecordFile::Open(
        records::kSystemPathsFileName, records::SystemPaths::kSize, brix::fileio::Access::ReadOnly);
    b.paths.ReadFrom(file);
    b.groups = brix::fuzz::BoardGroups();
    b.layout = records::RewriteIndex();
    b.entry = records::ReadIndex().at(0);
    brix::mainwindow::ShownBase shown(b.paths, b.groups, &brix::fuzz::BoardJournal(), b.layout,
                                      kIndexName);
    shown.Read(b.entry);
    b.listFile = shown.ListName();
    std::replace(b.listFile.begin(), b.listFile.end(), '\\', '/');
    return b;
  }();
  return board;
}

// The list in the box as the operator would see it, moved through from end to end.
void ShowInBox(const std::string& text) {
  forms::TextEditor editor(true);
  editor.SetText(text);
  forms::CellGrid grid(80, 25);
  forms::Canvas canvas(grid);
  const forms::Cell plain;
  const forms::Cell selected{.reverse = true};
  bool changed = false;
  for (forms::Key key : {forms::Key::PageDown, forms::Key::End, forms::Key::Down,
                         forms::Key::PageDown, forms::Key::Left, forms::Key::Up}) {
    editor.HandleKey(forms::InputEvent::Special(key), kCols, kRows, changed);
    editor.Draw(canvas, kCols, kRows, plain, selected);
    (void)editor.CaretCell(kCols, kRows);
  }
  if (changed || editor.Text() != text) Fail("moving through the list changed it");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  TheBoard();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const brix::fuzz::InBoard here;
  const Board& board = TheBoard();
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ScratchBoard::Demo().Write(board.listFile, input);
  records::IndexLayout layout = board.layout;
  brix::mainwindow::ShownBase shown(board.paths, board.groups, &brix::fuzz::BoardJournal(), layout,
                                    kIndexName);
  const brix::mainwindow::ShowRead read = shown.Read(board.entry);
  if (read.outcome != brix::mainwindow::ShowOutcome::Shown) Fail("Show did not show the base");
  if (!read.listText) Fail("Show read no list from a file that is there");
  const auto dumped = brix::batch::NetworkLists(board.paths).Read(shown.Record());
  if (dumped.text != read.listText) Fail("the dump and Show read the list apart");
  ShowInBox(*read.listText);
  return 0;
}
