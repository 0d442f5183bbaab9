#include "forms/terminal/key_decoder.hpp"

#include "codepage/cp437.hpp"
#include "forms/terminal/escape_sequence.hpp"

namespace brix::forms::terminal {
namespace {

constexpr char kEsc = '\x1b';
// Longer than any key or mouse report: a run of parameter bytes beyond it is no key.
constexpr std::size_t kLongestSequence = 64;

// One decision over the start of the held bytes.
struct Step {
  std::size_t used = 0;  // 0: wait for more bytes
  std::optional<DecodedInput> out;
  bool pasteStarts = false;
};

constexpr std::string_view kPasteStart = "200";
constexpr std::string_view kPasteEnd = "\x1b[201~";
// A paste longer than this is handed on in pieces, so that nothing grows without end.
constexpr std::size_t kLongestPaste = 1 << 20;

Step Wait() { return {}; }
Step Drop(std::size_t used) { return {used, std::nullopt}; }
Step Emit(std::size_t used, std::optional<DecodedInput> out) { return {used, out}; }

DecodedInput KeyInput(InputEvent e) {
  DecodedInput d;
  d.key = e;
  return d;
}

DecodedInput Refused() {
  DecodedInput d;
  d.kind = DecodedInput::Kind::Refused;
  return d;
}

InputEvent Special(Key k, bool alt) {
  InputEvent e = InputEvent::Special(k);
  e.alt = alt;
  return e;
}

// A character as the forms layer receives it: control codes as the text-mode keyboard gave
// them, the rest as code page 437 bytes.
std::optional<DecodedInput> Character(char32_t ch, bool alt) {
  switch (ch) {
    case 9:
      return KeyInput(Special(Key::Tab, alt));
    case 10:  // Enter in terminals that send a line feed
    case 13:
      return KeyInput(InputEvent::Char(kKeyEnter, alt));
    case 8:
    case 127:
      return KeyInput(Special(Key::Backspace, alt));
    case 27:
      return KeyInput(InputEvent::Char(kKeyEscape, alt));
    case 0:
      return std::nullopt;  // Ctrl+Space: no key of the forms layer
    default:
      break;
  }
  if (ch < 0x20) {
    InputEvent e = InputEvent::Char(static_cast<std::uint8_t>(ch), alt);
    e.ctrl = true;
    return KeyInput(e);
  }
  const auto byte = codepage::UnicodeToCp437(ch);
  if (!byte) return Refused();
  return KeyInput(InputEvent::Char(*byte, alt));
}

bool Continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

std::size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// The character starting at b[at]; `alt` when an ESC came before it.
Step ParseCharacter(std::string_view b, std::size_t at, bool alt, bool utf8, bool final) {
  const auto lead = static_cast<unsigned char>(b[at]);
  if (lead < 0x80 || !utf8) return Emit(at + 1, Character(lead, alt));
  const std::size_t length = Utf8Length(lead);
  if (length == 0) return Emit(at + 1, Refused());
  char32_t ch = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (at + i >= b.size()) return final ? Emit(b.size(), Refused()) : Wait();
    const auto next = static_cast<unsigned char>(b[at + i]);
    // A broken character is refused up to the byte that broke it, which starts afresh.
    if (!Continuation(next)) return Emit(at + i, Refused());
    ch = (ch << 6) | (next & 0x3F);
  }
  const bool overlong = (length == 3 && ch < 0x800) || (length == 4 && ch < 0x10000);
  if (overlong || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
    return Emit(at + length, Refused());
  }
  return Emit(at + length, Character(ch, alt));
}

Step Meaning(std::size_t used, std::optional<SequenceMeaning> meaning, bool alt) {
  if (!meaning) return Drop(used);
  DecodedInput d;
  if (meaning->kind == SequenceMeaning::Kind::Mouse) {
    d.kind = DecodedInput::Kind::Mouse;
    d.button = meaning->button;
    d.x = meaning->x;
    d.y = meaning->y;
  } else {
    d.key = meaning->key;
    if (alt) d.key.alt = true;
  }
  return Emit(used, d);
}

// The parameter bytes from `start`, and where they end.
std::size_t ParametersEnd(std::string_view b, std::size_t start) {
  std::size_t i = start;
  while (i < b.size() && b[i] >= 0x30 && b[i] <= 0x3F) ++i;
  return i;
}

// After ESC [ (which ends at `start`).
Step ParseCsi(std::string_view b, std::size_t start, bool alt, bool final) {
  const auto incomplete = [&] { return final ? Drop(b.size()) : Wait(); };
  if (b[start] == 'M') {
    if (b.size() < start + 4) return incomplete();
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(b[start + i]); };
    return Meaning(start + 4, MeaningOfX10Mouse(byte(1), byte(2), byte(3)), alt);
  }
  if (b[start] == '[') {
    if (b.size() < start + 2) return incomplete();
    return Meaning(start + 2, MeaningOfConsoleKey(b[start + 1]), alt);
  }
  const std::size_t paramsEnd = ParametersEnd(b, start);
  std::size_t i = paramsEnd;
  while (i < b.size() && b[i] >= 0x20 && b[i] <= 0x2F) {
    // rxvt ends a shifted key with '$', no final byte after it.
    if (b[i++] == '$' && i - 1 == paramsEnd) {
      return Meaning(i, MeaningOfCsi(b.substr(start, paramsEnd - start), "$", '$'), alt);
    }
  }
  if (i - start > kLongestSequence) return Drop(i);
  if (i == b.size()) return incomplete();
  const char c = b[i];
  // A byte that cannot continue the sequence ends it unread: it is decoded afresh.
  if (c < 0x40 || c > 0x7E) return Drop(i);
  if (c == '~' && i == paramsEnd && b.substr(start, i - start) == kPasteStart) {
    Step step = Drop(i + 1);
    step.pasteStarts = true;
    return step;
  }
  return Meaning(
      i + 1,
      MeaningOfCsi(b.substr(start, paramsEnd - start), b.substr(paramsEnd, i - paramsEnd), c), alt);
}

// After ESC O.
Step ParseSs3(std::string_view b, std::size_t start, bool alt, bool final) {
  const std::size_t i = ParametersEnd(b, start);
  if (i - start > kLongestSequence) return Drop(i);
  if (i == b.size()) return final ? Drop(b.size()) : Wait();
  const char c = b[i];
  if (c < 0x40 || c > 0x7E) return Drop(i);
  return Meaning(i + 1, MeaningOfSs3(b.substr(start, i - start), c), alt);
}

bool Introducer(char c) { return c == '[' || c == 'O'; }

Step ParseSequence(std::string_view b, std::size_t start, bool alt, bool final) {
  return b[start - 1] == '[' ? ParseCsi(b, start, alt, final) : ParseSs3(b, start, alt, final);
}

Step Parse(std::string_view b, bool utf8, bool final) {
  const auto esc = [] { return Character(27, false); };
  if (b[0] != kEsc) return ParseCharacter(b, 0, false, utf8, final);
  if (b.size() == 1) return final ? Emit(1, esc()) : Wait();
  if (Introducer(b[1])) {
    // ESC [ or ESC O alone: Alt+[ or Alt+O typed.
    if (b.size() == 2)
      return final ? Emit(2, Character(static_cast<unsigned char>(b[1]), true)) : Wait();
    return ParseSequence(b, 2, false, final);
  }
  if (b[1] == kEsc) {
    // ESC ESC: two Esc keys, unless a sequence follows (the key with Alt).
    if (b.size() == 2 || (b.size() == 3 && Introducer(b[2])))
      return final ? Emit(1, esc()) : Wait();
    if (Introducer(b[2])) return ParseSequence(b, 3, true, final);
    return Emit(1, esc());
  }
  return ParseCharacter(b, 1, true, utf8, final);
}

}  // namespace

void KeyDecoder::Decode(bool final, std::vector<DecodedInput>& out) {
  while (!held_.empty()) {
    const Step step = Parse(held_, utf8_, final);
    if (step.used == 0) return;
    if (step.out) out.push_back(*step.out);
    held_.erase(0, step.used);
    if (step.pasteStarts) {
      pasting_ = true;
      const std::string rest = std::move(held_);
      held_.clear();
      for (char byte : rest) AddToPaste(byte, out);
      return;
    }
  }
}

namespace {

// The paste's text as code page 437 bytes: line breaks kept, other control codes left out.
std::string PasteText(std::string_view bytes, bool utf8, bool& refused) {
  std::string text;
  for (std::size_t at = 0; at < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[at]);
    if (c < 0x80) {
      if ((c >= 0x20 && c != 0x7F) || c == '\r' || c == '\n') text += static_cast<char>(c);
      ++at;
      continue;
    }
    const Step step = ParseCharacter(bytes, at, false, utf8, true);
    if (step.out && step.out->kind == DecodedInput::Kind::Key) {
      text += static_cast<char>(step.out->key.ch);
    } else {
      refused = true;
    }
    at = step.used;
  }
  return text;
}

}  // namespace

void KeyDecoder::AddToPaste(char byte, std::vector<DecodedInput>& out) {
  paste_ += byte;
  const bool ended = paste_.ends_with(kPasteEnd);
  if (!ended && paste_.size() < kLongestPaste) return;
  if (ended) paste_.resize(paste_.size() - kPasteEnd.size());
  // A piece must not end inside a character: its first bytes wait for the next piece.
  // Nor inside the end mark.
  std::size_t cut = ended ? paste_.size() : paste_.size() - (kPasteEnd.size() - 1);
  if (!ended && utf8_) {
    while (cut > 0 && (static_cast<unsigned char>(paste_[cut - 1]) & 0xC0) == 0x80) --cut;
    if (cut > 0 && static_cast<unsigned char>(paste_[cut - 1]) >= 0xC0) --cut;
  }
  bool refused = false;
  std::string text = PasteText(std::string_view(paste_).substr(0, cut), utf8_, refused);
  paste_.erase(0, cut);
  if (refused) out.push_back(Refused());
  if (!text.empty()) {
    DecodedInput d;
    d.key = InputEvent::Pasted(std::move(text));
    out.push_back(std::move(d));
  }
  pasting_ = !ended;
}

std::vector<DecodedInput> KeyDecoder::Feed(std::string_view bytes, Clock::time_point when) {
  std::vector<DecodedInput> out;
  for (char byte : bytes) {
    if (pasting_) {
      AddToPaste(byte, out);
      continue;
    }
    if (!held_.empty() && when - heldSince_ > window_) Decode(true, out);
    if (held_.empty()) heldSince_ = when;
    held_ += byte;
    const std::size_t before = held_.size();
    Decode(false, out);
    if (held_.size() < before) heldSince_ = when;
  }
  return out;
}

std::vector<DecodedInput> KeyDecoder::Expire(Clock::time_point now) {
  std::vector<DecodedInput> out;
  if (!held_.empty() && now - heldSince_ >= window_) Decode(true, out);
  return out;
}

std::optional<KeyDecoder::Clock::time_point> KeyDecoder::Deadline() const {
  if (held_.empty()) return std::nullopt;
  return heldSince_ + window_;
}

}  // namespace brix::forms::terminal
