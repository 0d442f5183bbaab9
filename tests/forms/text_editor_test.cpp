#include "forms/text_editor.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "forms/canvas.hpp"
#include "forms/cell_grid.hpp"

namespace brix::forms {
namespace {

// The editor keeps where its lines break beside the text and mends that after each edit. Its
// lines must always be those of the same text loaded afresh: every caret a walk through the
// lines reaches, and every cell drawn.
class Walk {
 public:
  explicit Walk(TextEditor editor) : editor_(std::move(editor)) {}

  // Carets and caret cells from the start: End and Down in turn until the caret rests, then
  // Up until it rests again.
  std::vector<std::size_t> Carets() {
    std::vector<std::size_t> carets;
    Press(Key::Home, true);
    carets.push_back(editor_.Caret());
    for (std::size_t guard = 0; guard <= editor_.Text().size() + 1; ++guard) {
      const std::size_t before = editor_.Caret();
      Press(Key::End);
      carets.push_back(editor_.Caret());
      Press(Key::Down);
      carets.push_back(editor_.Caret());
      const CursorPos cell = editor_.CaretCell(kCols, kRows);
      carets.push_back(static_cast<std::size_t>(cell.x) * 1000 + static_cast<std::size_t>(cell.y));
      if (editor_.Caret() == before) break;
    }
    for (std::size_t guard = 0; guard <= editor_.Text().size() + 1; ++guard) {
      const std::size_t before = editor_.Caret();
      Press(Key::Up);
      carets.push_back(editor_.Caret());
      if (editor_.Caret() == before) break;
    }
    return carets;
  }

  // Every row of the text, from the top, as drawn.
  std::vector<std::string> Rows() {
    Press(Key::Home, true);
    CellGrid grid(kCols, kTallRows);
    Canvas canvas(grid);
    editor_.Draw(canvas, kCols, kTallRows, Cell{}, Cell{'#', 0, 7});
    std::vector<std::string> rows;
    for (int y = 0; y < kTallRows; ++y) rows.push_back(grid.RowText(y));
    return rows;
  }

 private:
  static constexpr int kCols = 12;
  static constexpr int kRows = 3;
  static constexpr int kTallRows = 48;

  void Press(Key key, bool ctrl = false) {
    InputEvent e = InputEvent::Special(key);
    e.ctrl = ctrl;
    bool changed = false;
    editor_.HandleKey(e, kCols, kRows, changed);
  }

  TextEditor editor_;
};

// A fixed pseudo-random sequence, so that a failure repeats.
class Keys {
 public:
  explicit Keys(std::uint32_t seed) : state_(seed) {}

  InputEvent Next() {
    static const Key moves[] = {Key::Home, Key::End,    Key::Up,
                                Key::Down, Key::Insert, Key::PageDown};
    switch (Below(10)) {
      case 0:
      case 1:
        return InputEvent::Char(static_cast<std::uint8_t>("ab \x82"[Below(4)]));
      case 2:
        return InputEvent::Char(kKeyEnter);
      case 3:
        return InputEvent::Special(Key::Backspace);
      case 4:
        return InputEvent::Special(Key::Delete);
      case 5:
      case 6:
        return InputEvent::Special(Key::Right);
      case 7:
        return InputEvent::Special(Key::Left);
      default:
        return InputEvent::Special(moves[Below(6)]);
    }
  }

 private:
  std::uint32_t Below(std::uint32_t n) {
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 16) % n;
  }
  std::uint32_t state_;
};

TEST(TextEditor, EditedLinesAreTheLinesOfTheSameTextLoaded) {
  struct Case {
    const char* name;
    std::string text;
    bool selectAll;  // as on entry by Tab
  };
  const std::vector<Case> cases = {
      {"empty", "", false},
      {"a list with a break after its last line", "FIDONET 1:2/3\r\nWWIVNET @1\r\n", false},
      {"lone CR and LF bytes between the lines", "A\rX\nB\r\rC\n\nD\r\n\rE\n\r\n", false},
      {"one byte between a lone CR and a lone LF, again and again", "a\rb\nc\rd\ne\rf\ng\rh\n",
       false},
      {"only line bytes", "\r\n\r\r\n\n\r\n\n\r\r", false},
      {"a long line among short ones", "a\r\n" + std::string(40, 'z') + "\r\nb\r\nc", false},
      {"selected on entry", "old\r\nlist\r\n", true},
  };
  for (const Case& c : cases) {
    for (std::uint32_t seed = 1; seed <= 6; ++seed) {
      TextEditor editor(true);
      editor.SetText(c.text);
      if (c.selectAll) editor.SelectAll();
      Keys keys(seed);
      for (int step = 0; step < 120; ++step) {
        bool changed = false;
        editor.HandleKey(keys.Next(), 12, 3, changed);
        if (!changed) continue;
        TextEditor loaded(true);
        loaded.SetText(editor.Text());
        const std::string where = std::string(c.name) + ", seed " + std::to_string(seed) +
                                  ", step " + std::to_string(step);
        ASSERT_EQ(Walk(editor).Carets(), Walk(loaded).Carets()) << where;
        ASSERT_EQ(Walk(editor).Rows(), Walk(loaded).Rows()) << where;
      }
    }
  }
}

}  // namespace
}  // namespace brix::forms
