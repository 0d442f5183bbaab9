#pragma once
// The fixture board opened in the window, and a way to run a modal dialog or message box with
// the keys it is to receive.

#include <memory>
#include <string>
#include <vector>

#include "mainwindow/base_fixture.hpp"
#include "test_support/fixture_board.hpp"

namespace brix::testing {

// Index order of the fixture board: Alpha Messages (General Chat, Sysop Corner, General Chat
// of TWIN), File Areas (Uploads), Passthru (Fidonet Echoes), Local Echoes (Local Echo).
class EverydayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::Write(f.Board());
    ASSERT_EQ(f.Start(), std::nullopt);
  }

  static forms::InputEvent CtrlF() {
    forms::InputEvent event = forms::InputEvent::Char(6);
    event.ctrl = true;
    return event;
  }
  static forms::InputEvent Enter() { return forms::InputEvent::Char(13); }
  static forms::InputEvent Esc() { return forms::InputEvent::Char(27); }
  static forms::InputEvent Special(forms::Key key) { return forms::InputEvent::Special(key); }

  // Queues `script` for the dialogs that `trigger` opens, then dispatches `trigger`. Returns the
  // frames on the screen while they waited for their keys. The script must close what it
  // opens: the input ends after it.
  std::vector<forms::CellGrid> Run(forms::InputEvent trigger,
                                   const std::vector<forms::InputEvent>& script = {}) {
    const std::size_t before = f.Display().waitedFrames.size();
    for (const forms::InputEvent& event : script) f.Display().Push(event);
    f.App().Dispatch(trigger);
    EXPECT_EQ(f.Display().Pending(), 0u) << "keys left over";
    EXPECT_FALSE(f.App().Closed()) << "a dialog waited for more keys than the script had";
    return {f.Display().waitedFrames.begin() + static_cast<long>(before),
            f.Display().waitedFrames.end()};
  }

  // The keys that type `text` into the focused box.
  static std::vector<forms::InputEvent> Typed(const std::string& text) {
    std::vector<forms::InputEvent> keys;
    for (const unsigned char ch : text) keys.push_back(forms::InputEvent::Char(ch));
    return keys;
  }

  // Every row of a frame, as UTF-8.
  static std::vector<std::string> Rows(const forms::CellGrid& frame) {
    std::vector<std::string> rows;
    for (int y = 0; y < frame.Height(); ++y) rows.push_back(frame.RowText(y));
    return rows;
  }
  // `width` cells of row y from column x, as UTF-8.
  static std::string Part(const forms::CellGrid& frame, int x, int y, int width) {
    forms::CellGrid line(width, 1);
    for (int i = 0; i < width; ++i) line.Put(i, 0, frame.At(x + i, y));
    return line.RowText(0);
  }
  static bool Shows(const forms::CellGrid& frame, const std::string& text) {
    for (int y = 0; y < frame.Height(); ++y) {
      if (frame.RowText(y).find(text) != std::string::npos) return true;
    }
    return false;
  }

  std::string StatusRow() { return f.Row(f.App().ScreenRows() - 1); }
  std::string Focused() {
    forms::Control* focused = f.App().ActiveWindow()->Focused();
    return focused != nullptr ? focused->Name() : "";
  }

  ShowSaveFixture f;
};

}  // namespace brix::testing
