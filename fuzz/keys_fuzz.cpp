// The terminal's bytes as the program takes them: through the key decoder, with their arrival
// times, into the editor's window on the demo board, on the scripted backend (the text boxes'
// editing, the lists, the dialogs and message boxes, Save and Quit behind it).
//
// The input's first byte is the terminal's size: its low five bits the rows above 17, its two
// high bits the columns from kColumns (a terminal too small for the window included). Then a
// run of chunks, each one header byte and then the bytes that arrive together: the header's
// low four bits are their count less one, its high four bits pick the pause before them from
// kPauses, so that both sides of the decoder's sequence window, the double click and the Esc
// prefix are reached.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <utility>

#include "forms/application.hpp"
#include "forms/input_event.hpp"
#include "forms/terminal/key_decoder.hpp"
#include "forms/terminal/mouse_tracker.hpp"
#include "forms/terminal/scripted_display.hpp"
#include "scratch_board.hpp"
#include "startup/editor.hpp"

namespace {

namespace forms = brix::forms;
namespace terminal = brix::forms::terminal;
using Clock = terminal::KeyDecoder::Clock;
using std::chrono::milliseconds;

constexpr milliseconds kPauses[16] = {
    milliseconds(0),   milliseconds(1),    milliseconds(5),    milliseconds(10),
    milliseconds(20),  milliseconds(24),   milliseconds(26),   milliseconds(40),
    milliseconds(100), milliseconds(399),  milliseconds(401),  milliseconds(600),
    milliseconds(999), milliseconds(1001), milliseconds(1500), milliseconds(5000)};

constexpr int kColumns[4] = {80, 132, 79, 100};

// The scripted backend with a time to each event: the application's clock reads the time of
// the event it is handling, and input counts as waiting while the next event arrived together
// with this one (as a paste does on the terminal), so that no frame is drawn in between.
class TimedDisplay : public forms::ScriptedDisplay {
 public:
  explicit TimedDisplay(std::uint8_t size)
      : ScriptedDisplay(kColumns[size >> 6], 18 + (size & 31)) {}
  void PushAt(const forms::InputEvent& event, Clock::time_point when) {
    timed_.emplace_back(event, when);
  }
  forms::InputEvent WaitEvent() override {
    if (timed_.empty()) return forms::InputEvent::EndOfInput();
    const auto [event, when] = timed_.front();
    timed_.pop_front();
    now_ = when;
    return event;
  }
  bool InputPending() override { return !timed_.empty() && timed_.front().second == now_; }
  Clock::time_point Now() const { return now_; }

 private:
  std::deque<std::pair<forms::InputEvent, Clock::time_point>> timed_;
  Clock::time_point now_{};
};

// What the backend does with the decoder's output: keys as they are, mouse reports paired into
// clicks, a refused character a beep.
void Queue(const std::vector<terminal::DecodedInput>& decoded, Clock::time_point when,
           terminal::MouseTracker& mouse, TimedDisplay& display) {
  for (const terminal::DecodedInput& d : decoded) {
    switch (d.kind) {
      case terminal::DecodedInput::Kind::Key:
        display.PushAt(d.key, when);
        break;
      case terminal::DecodedInput::Kind::Mouse:
        if (auto event = mouse.Feed(d.button, d.x, d.y, when)) display.PushAt(*event, when);
        break;
      case terminal::DecodedInput::Kind::Refused:
        display.Beep();
        break;
    }
  }
}

void DecodeInto(std::string_view input, TimedDisplay& display) {
  terminal::KeyDecoder decoder;
  terminal::MouseTracker mouse;
  Clock::time_point now{};
  while (!input.empty()) {
    const auto header = static_cast<std::uint8_t>(input.front());
    input.remove_prefix(1);
    now += kPauses[header >> 4];
    // Held bytes whose window ran out before these arrived are decided first, as the backend
    // decides them when its wait for input times out.
    if (const auto deadline = decoder.Deadline(); deadline && *deadline <= now) {
      Queue(decoder.Expire(*deadline), *deadline, mouse, display);
    }
    const std::string_view bytes = input.substr(0, (header & 0x0F) + 1u);
    input.remove_prefix(bytes.size());
    Queue(decoder.Feed(bytes, now), now, mouse, display);
  }
  if (const auto deadline = decoder.Deadline()) {
    Queue(decoder.Expire(*deadline), *deadline, mouse, display);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  brix::fuzz::ScratchBoard::Demo();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const brix::fuzz::InBoard here;
  TimedDisplay display(data[0]);
  DecodeInto(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), display);
  {
    brix::startup::Editor editor(display, brix::fuzz::BoardJournal());
    editor.App().SetClock([&display] { return display.Now(); });
    if (!editor.Start()) editor.Run();
  }
  // The window writes a base's record in place and nothing of the group or path files.
  const brix::fuzz::ScratchBoard& board = brix::fuzz::ScratchBoard::Demo();
  for (const char* name : {"DBGROUP.CFG", "syspaths.cfg"}) {
    if (board.Read(name) != board.Original(name))
      brix::fuzz::Fail("the window changed a file it never writes");
  }
  if (board.Read("database.cfg").size() != board.Original("database.cfg").size()) {
    brix::fuzz::Fail("the window changed the length of database.cfg");
  }
  // Whatever Save wrote, the next input starts from the demo board.
  board.Restore();
  return 0;
}
