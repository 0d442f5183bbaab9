/*
 * Turns journal entries and marks into byte payloads and back. The encoders append each field
 * through Writer, and the decoders take them in the same order through Reader, so a field's place
 * or width has to change on both sides together. The first byte tells an entry from a mark, and a
 * payload counts only when its fields use it up exactly.
 */
#include "journal/journal_entry.hpp"

#include <algorithm>
#include <ctime>

namespace brix::journal {

namespace {

// IsEntry in journal.cpp compares a payload's first byte with its own "E", so the two must change
// together.
constexpr char kEntryKind = 'E';
constexpr char kMarkKind = 'M';

// Numbers little-endian, texts as a 32-bit length and the bytes.
class Writer {
 public:
  void Byte(std::uint8_t value) { out_ += static_cast<char>(value); }
  void Number(std::uint64_t value, int bytes) {
    // Lowest byte first: 258 in 4 bytes goes out as 2, 1, 0, 0.
    for (int i = 0; i < bytes; ++i) Byte(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void Text(std::string_view text) {
    Number(text.size(), 4);
    out_ += text;
  }
  void Record(const records::MessageBaseRecord& record) {
    // Written without a length, since Reader::Record takes the same fixed size.
    out_.append(reinterpret_cast<const char*>(record.Raw().data()), record.Raw().size());
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// Every read past the end sets `failed` and gives zeros, so a decoder checks once at the end.
class Reader {
 public:
  explicit Reader(std::string_view in) : in_(in) {}
  std::uint8_t Byte() {
    if (at_ >= in_.size()) return Fail<std::uint8_t>();
    return static_cast<std::uint8_t>(in_[at_++]);
  }
  std::uint64_t Number(int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= std::uint64_t{Byte()} << (8 * i);
    return value;
  }
  std::string Text() {
    const std::uint64_t size = Number(4);
    // The claimed length is compared with the bytes left before anything is copied, so a damaged
    // length cannot cause a huge allocation; adding it to the position instead could overflow.
    if (size > in_.size() - std::min(at_, in_.size())) return Fail<std::string>();
    std::string text(in_.substr(at_, size));
    at_ += size;
    return text;
  }
  records::MessageBaseRecord Record() {
    records::MessageBaseRecord record;
    if (in_.size() - std::min(at_, in_.size()) < record.Raw().size())
      return Fail<decltype(record)>();
    std::copy_n(in_.begin() + static_cast<std::ptrdiff_t>(at_), record.Raw().size(),
                record.Raw().begin());
    at_ += record.Raw().size();
    return record;
  }
  // A failed read also moves to the end, so the position alone would pass it; leftover bytes are
  // refused too.
  bool Whole() const { return !failed_ && at_ == in_.size(); }

 private:
  template <typename T>
  T Fail() {
    failed_ = true;
    at_ = in_.size();
    return T{};
  }
  std::string_view in_;
  std::size_t at_ = 0;
  bool failed_ = false;
};

void WriteList(Writer& out, const ListImage& list) {
  out.Text(list.name);
  out.Text(list.temporary);
  // Tells a list that had no file from one whose file was empty, as both write an empty text next.
  out.Byte(list.before ? 1 : 0);
  out.Text(list.before.value_or(""));
  out.Text(list.after);
}

ListImage ReadList(Reader& in) {
  ListImage list;
  list.name = in.Text();
  list.temporary = in.Text();
  const bool existed = in.Byte() != 0;
  // Read even when the flag is 0, because WriteList always writes it; skipping it would shift
  // `after`.
  std::string before = in.Text();
  if (existed) list.before = std::move(before);
  list.after = in.Text();
  return list;
}

}  // namespace

std::string EncodeEntry(const JournalEntry& entry) {
  Writer out;
  out.Byte(kEntryKind);
  out.Number(entry.sequence, 8);
  for (const std::string* text :
       {&entry.time, &entry.user, &entry.sudoUser, &entry.host, &entry.mode}) {
    out.Text(*text);
  }
  out.Number(entry.bases.size(), 4);
  for (const BaseImage& base : entry.bases) {
    out.Number(static_cast<std::uint32_t>(base.record), 4);
    out.Record(base.before);
    out.Record(base.after);
    out.Byte(base.list ? 1 : 0);
    if (base.list) WriteList(out, *base.list);
  }
  return out.Take();
}

std::string EncodeMark(const JournalMark& mark) {
  Writer out;
  out.Byte(kMarkKind);
  out.Number(mark.sequence, 8);
  out.Byte(static_cast<std::uint8_t>(mark.state));
  out.Text(mark.note);
  return out.Take();
}

std::optional<JournalEntry> DecodeEntry(std::string_view payload) {
  Reader in(payload);
  if (in.Byte() != kEntryKind) return std::nullopt;
  JournalEntry entry;
  entry.sequence = in.Number(8);
  for (std::string* text : {&entry.time, &entry.user, &entry.sudoUser, &entry.host, &entry.mode}) {
    *text = in.Text();
  }
  const std::uint64_t count = in.Number(4);
  // Each base takes at least its two records: a count no payload could hold is no entry.
  if (count > payload.size() / (2 * records::MessageBaseRecord::kSize)) return std::nullopt;
  // Reads past the end give zeros without stopping the loop, so the bound on the count is what
  // limits its work; Whole() then refuses the result.
  for (std::uint64_t i = 0; i < count; ++i) {
    BaseImage base;
    base.record = static_cast<std::int32_t>(in.Number(4));
    base.before = in.Record();
    base.after = in.Record();
    if (in.Byte() != 0) base.list = ReadList(in);
    entry.bases.push_back(std::move(base));
  }
  if (!in.Whole()) return std::nullopt;
  return entry;
}

std::optional<JournalMark> DecodeMark(std::string_view payload) {
  Reader in(payload);
  if (in.Byte() != kMarkKind) return std::nullopt;
  JournalMark mark;
  mark.sequence = in.Number(8);
  const auto state = static_cast<EntryState>(in.Byte());
  // Open is refused as a mark: it is the state Entries() gives an entry before any mark is found.
  if (state != EntryState::Done && state != EntryState::DoneNotConfirmed &&
      state != EntryState::RolledBack) {
    return std::nullopt;
  }
  mark.state = state;
  mark.note = in.Text();
  if (!in.Whole()) return std::nullopt;
  return mark;
}

// UTC to the second, 20 characters for a four-digit year.
std::string JournalTimeNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace brix::journal
