/*
 * Feeds a MouseTracker timed button steps and compares the events it returns, written as text. The
 * tracker makes clicks and double clicks out of presses and releases by their position and time.
 * The times are offsets from an invented start, so nothing waits.
 */
#include "forms/terminal/mouse_tracker.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brix::forms::terminal {
namespace {

using B = MouseTracker::Button;
using std::chrono::milliseconds;

struct Step {
  B button;
  int x, y;
  int atMs;
};

// The names keep the order of the mouse enum that indexes them. A step without an event reads as
// -, and as no expected list holds one, each step must give an event.
std::string Describe(const std::optional<InputEvent>& e) {
  if (!e) return "-";
  static const char* const names[] = {"Press",       "Release", "Click",
                                      "DoubleClick", "WheelUp", "WheelDown"};
  return std::string(names[static_cast<int>(e->mouse)]) + " " + std::to_string(e->x) + "," +
         std::to_string(e->y);
}

TEST(MouseTracker, PairsPressesAndReleases) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> expected;
  };
  // A release is a click only at the cell of its press; without a press it stays a Release.
  // Releases at 10 and 120 make a double click, at 10 and 520 two single ones. A DoubleClick uses
  // up the pair, so a third click starts again as Click, and a drag in between clears the earlier
  // click.
  const Case cases[] = {
      {"click", {{B::LeftPress, 3, 4, 0}, {B::LeftRelease, 3, 4, 10}}, {"Press 3,4", "Click 3,4"}},
      {"double click",
       {{B::LeftPress, 3, 4, 0},
        {B::LeftRelease, 3, 4, 10},
        {B::LeftPress, 3, 4, 100},
        {B::LeftRelease, 3, 4, 120}},
       {"Press 3,4", "Click 3,4", "Press 3,4", "DoubleClick 3,4"}},
      {"second click too late",
       {{B::LeftPress, 3, 4, 0},
        {B::LeftRelease, 3, 4, 10},
        {B::LeftPress, 3, 4, 500},
        {B::LeftRelease, 3, 4, 520}},
       {"Press 3,4", "Click 3,4", "Press 3,4", "Click 3,4"}},
      {"second click elsewhere",
       {{B::LeftPress, 3, 4, 0},
        {B::LeftRelease, 3, 4, 10},
        {B::LeftPress, 9, 4, 50},
        {B::LeftRelease, 9, 4, 60}},
       {"Press 3,4", "Click 3,4", "Press 9,4", "Click 9,4"}},
      {"triple click",
       {{B::LeftRelease, 1, 1, 0}, {B::LeftRelease, 1, 1, 50}, {B::LeftRelease, 1, 1, 100}},
       {"Release 1,1", "Release 1,1", "Release 1,1"}},
      {"triple click with presses",
       {{B::LeftPress, 1, 1, 0},
        {B::LeftRelease, 1, 1, 10},
        {B::LeftPress, 1, 1, 50},
        {B::LeftRelease, 1, 1, 60},
        {B::LeftPress, 1, 1, 100},
        {B::LeftRelease, 1, 1, 110}},
       {"Press 1,1", "Click 1,1", "Press 1,1", "DoubleClick 1,1", "Press 1,1", "Click 1,1"}},
      {"drag is no click",
       {{B::LeftPress, 3, 4, 0}, {B::LeftRelease, 8, 4, 10}},
       {"Press 3,4", "Release 8,4"}},
      {"drag breaks a pending double click",
       {{B::LeftPress, 3, 4, 0},
        {B::LeftRelease, 3, 4, 10},
        {B::LeftPress, 3, 4, 50},
        {B::LeftRelease, 5, 4, 60},
        {B::LeftPress, 3, 4, 90},
        {B::LeftRelease, 3, 4, 100}},
       {"Press 3,4", "Click 3,4", "Press 3,4", "Release 5,4", "Press 3,4", "Click 3,4"}},
      {"wheel", {{B::WheelUp, 5, 6, 0}, {B::WheelDown, 5, 6, 1}}, {"WheelUp 5,6", "WheelDown 5,6"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new tracker for each case keeps a click pending in one case from pairing with the next.
    MouseTracker tracker;
    const auto start = MouseTracker::Clock::time_point{} + std::chrono::hours(1);
    std::vector<std::string> got;
    for (const Step& s : c.steps)
      got.push_back(Describe(tracker.Feed(s.button, s.x, s.y, start + milliseconds(s.atMs))));
    EXPECT_EQ(got, c.expected);
  }
}

}  // namespace
}  // namespace brix::forms::terminal
