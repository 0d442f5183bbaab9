#include "forms/message_box.hpp"

#include <algorithm>

#include "forms/style.hpp"

namespace brix::forms {

namespace {

constexpr std::string_view kOk = "[ OK ]";
constexpr Color kBack = 7;
constexpr Color kFore = 0;

// Text between the frame and the message on each side.
constexpr int kPadding = 2;

}  // namespace

MessageBoxView::MessageBoxView(std::string_view message, std::string_view title) : title_(title) {
  std::string line;
  for (std::size_t i = 0; i < message.size(); ++i) {
    const char ch = message[i];
    if (ch == '\r' || ch == '\n') {
      if (ch == '\r' && i + 1 < message.size() && message[i + 1] == '\n') ++i;
      lines_.push_back(line);
      line.clear();
    } else {
      line.push_back(ch);
    }
  }
  lines_.push_back(line);
}

std::vector<std::string> MessageBoxView::Wrapped(int room) const {
  room = std::max(room, 1);
  std::vector<std::string> out;
  for (const std::string& line : lines_) {
    std::string_view rest = line;
    while (static_cast<int>(rest.size()) > room) {
      std::size_t cut = rest.substr(0, static_cast<std::size_t>(room) + 1).rfind(' ');
      if (cut == std::string_view::npos || cut == 0) cut = static_cast<std::size_t>(room);
      out.emplace_back(rest.substr(0, cut));
      rest.remove_prefix(cut);
      if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    }
    out.emplace_back(rest);
  }
  return out;
}

Rect MessageBoxView::Frame(int columns, int rows) const {
  const int maxInner = std::max(columns - 2 - 2 * kPadding, 1);
  int widest = std::max(static_cast<int>(kOk.size()), static_cast<int>(title_.size()));
  for (const std::string& line : Wrapped(maxInner)) {
    widest = std::max(widest, static_cast<int>(line.size()));
  }
  const int width = std::min(widest, maxInner) + 2 + 2 * kPadding;
  const int height = static_cast<int>(Wrapped(maxInner).size()) + 5;
  return Rect{std::max((columns - width) / 2, 0), std::max((rows - height) / 2, 0), width, height};
}

Rect MessageBoxView::OkButton(int columns, int rows) const {
  const Rect frame = Frame(columns, rows);
  const int length = static_cast<int>(kOk.size());
  return Rect{frame.x + (frame.w - length) / 2, frame.y + frame.h - 2, length, 1};
}

void MessageBoxView::Draw(CellGrid& grid, Color frameBack, Color frameFore) const {
  const Rect frame = Frame(grid.Width(), grid.Height());
  Canvas box(grid, frame.x, frame.y, frame);
  const Cell plain{' ', kFore, kBack};
  const Cell border{' ', frameFore, frameBack};
  box.Fill(0, 0, frame.w, frame.h, plain);
  box.Frame(0, 0, frame.w, frame.h, kDoubleFrame, border);
  if (!title_.empty()) {
    const int room = frame.w - 2;
    const int length = std::min(static_cast<int>(title_.size()), room);
    Canvas top = box.Sub(1, 0, room, 1);
    top.Text((room - length) / 2, 0, title_, border);
  }
  const int room = frame.w - 2 - 2 * kPadding;
  const std::vector<std::string> lines = Wrapped(room);
  Canvas text = box.Sub(1 + kPadding, 2, room, static_cast<int>(lines.size()));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int length = static_cast<int>(lines[i].size());
    text.Text(lines.size() == 1 ? (room - length) / 2 : 0, static_cast<int>(i), lines[i], plain);
  }
  const Rect ok = OkButton(grid.Width(), grid.Height());
  Canvas(grid).Text(ok.x, ok.y, kOk, SelectedStyle(true));
}

}  // namespace brix::forms
