#include "batch/apply_input.hpp"

#include <cmath>
#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <utility>

#include "batch/group_code.hpp"
#include "batch/report.hpp"
#include "batch/shown_text.hpp"
#include "codepage/cp437.hpp"
#include "codepage/escaped_text.hpp"
#include "fileio/dos_names.hpp"
#include "fileio/fixed_text.hpp"
#include "records/message_base_record.hpp"
#include "records/network_list_file.hpp"

namespace brix::batch {

namespace {

using json = nlohmann::json;

// One field given for a base, already in the record's terms.
struct GivenField {
  records::BaseField field;
  std::string text;  // Text fields: the code page bytes
  long number = 0;   // number fields
};

// What a value of the input is called in a fault: its JSON text, clipped.
std::string Shown(const json& value) {
  return codepage::EscapedText(Clipped(value.dump(-1, ' ', false, json::error_handler_t::replace)),
                               codepage::TextOrigin::Host, codepage::TextForm::JsonDocument);
}

// A key of the input in a fault.
std::string ShownKey(std::string_view key) { return Quoted(Clipped(key)); }

// "character 5 ("☃", U+2603)", counted from 1 as a reader counts.
std::string CharacterText(char32_t c, std::size_t index) {
  std::string utf8;
  codepage::AppendUtf8(utf8, c);
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  return "character " + std::to_string(index + 1) + " (" + Quoted(utf8) + ", " + code + ")";
}

// A whole number of the input when it is near enough to the fields' ranges to be compared
// with them; nothing for one far outside (which no field holds either).
std::optional<long> SmallInteger(const json& value) {
  constexpr double kFar = 1e9;
  if (value.is_number_unsigned()) {
    const std::uint64_t n = value.get<std::uint64_t>();
    return n <= std::uint64_t(kFar) ? std::optional<long>(static_cast<long>(n)) : std::nullopt;
  }
  if (value.is_number_integer()) {
    const std::int64_t n = value.get<std::int64_t>();
    return n >= -std::int64_t(kFar) ? std::optional<long>(static_cast<long>(n)) : std::nullopt;
  }
  const double d = value.get<double>();
  if (std::trunc(d) != d || d < -kFar || d > kFar) return std::nullopt;
  return static_cast<long>(d);
}

// "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without its tag.
std::string WithoutLibraryTag(std::string what) {
  if (const auto end = what.find("] "); what.rfind("[json.", 0) == 0 && end != std::string::npos) {
    what.erase(0, end + 2);
  }
  return what;
}

class Reader {
 public:
  Reader(const BoardFiles& board, ApplyInput& result) : board_(board), result_(result) {}

  void Document(const json& document) {
    if (!document.is_object()) {
      Fault("input: not a JSON object with \"bases\", as --dump prints");
      return;
    }
    for (const auto& [key, value] : document.items()) {
      if (key != "bases" && key != "groups") Fault("input: unknown member " + ShownKey(key));
    }
    if (document.contains("groups") && json(document["groups"]) != json(GroupsReport(board_))) {
      Fault("input: \"groups\" differs from the board's groups, which are read only");
    }
    if (!document.contains("bases")) {
      Fault("input: no \"bases\" member");
      return;
    }
    const json& bases = document["bases"];
    if (!bases.is_array()) {
      Fault("input: \"bases\" is not an array");
      return;
    }
    for (std::size_t i = 0; i < bases.size(); ++i) Base(i, bases[i]);
  }

 private:
  void Fault(std::string text) { result_.faults.push_back(std::move(text)); }

  void Base(std::size_t index, const json& element) {
    const std::string where = "bases[" + std::to_string(index) + "]";
    if (!element.is_object()) {
      Fault(where + ": not an object");
      return;
    }
    if (!element.contains("record")) {
      Fault(where + ": no \"record\"");
      return;
    }
    const json& number = element["record"];
    const auto count = static_cast<long>(board_.bases.size());
    if (!number.is_number_integer()) {
      Fault(where + ": record: " + Shown(number) + " is not a record number");
      return;
    }
    const std::optional<long> record = SmallInteger(number);
    if (!record || *record < 1 || *record > count) {
      Fault(where + ": record: " + Shown(number) + " is outside the file, which holds " +
            std::to_string(count) + (count == 1 ? " record" : " records"));
      return;
    }
    GivenBase given;
    given.record = static_cast<std::int32_t>(*record);
    const records::MessageBaseRecord& stored = board_.bases[std::size_t(given.record - 1)];
    const std::string label = RecordLabel(given.record, stored);
    if (auto [it, fresh] = seen_.emplace(given.record, index); !fresh) {
      Fault(label + ": named twice, in bases[" + std::to_string(it->second) + "] and " + where);
      return;
    }

    given.updated = stored;
    const json* networks = nullptr;
    const std::size_t before = result_.faults.size();
    for (const auto& [key, value] : element.items()) {
      if (key == "record") continue;
      if (key == "networks") {
        networks = &value;
        continue;
      }
      const std::optional<records::BaseField> field = records::FindBaseField(key);
      if (!field) {
        Fault(label + ": unknown field " + ShownKey(key));
        continue;
      }
      if (std::optional<GivenField> read = Field(label + ": " + key, *field, value)) {
        if (records::FieldOf(*field).kind == records::FieldKind::Text) {
          given.updated.SetText(*field, read->text);
        } else {
          given.updated.SetNumber(*field, read->number);
        }
      }
    }
    if (networks != nullptr) {
      given.networks = Networks(label + ": networks", *networks, given.updated);
    }
    if (given.networks) SharedListFile(label, *given.networks, given.updated);
    if (result_.faults.size() == before) result_.bases.push_back(std::move(given));
  }

  std::optional<GivenField> Field(const std::string& where, records::BaseField id,
                                  const json& value) {
    const records::RecordField& field = records::FieldOf(id);
    GivenField given{id, {}, 0};
    if (field.kind == records::FieldKind::Text) {
      if (!value.is_string()) {
        Fault(where + ": " + Shown(value) + " is not a text");
        return std::nullopt;
      }
      const codepage::Cp437Text text = codepage::Utf8ToCp437(value.get<std::string>());
      if (!text.complete) {
        Fault(where + ": " + CharacterText(text.refused, text.refusedIndex) +
              " has no code page 437 byte");
        return std::nullopt;
      }
      if (text.bytes.size() > field.width) {
        Fault(where + ": " + std::to_string(text.bytes.size()) +
              " characters, longer than the field's " + std::to_string(field.width));
        return std::nullopt;
      }
      given.text = text.bytes;
      return given;
    }
    const char* range = field.kind == records::FieldKind::Byte ? "0 to 255" : "-32768 to 32767";
    if (id == records::BaseField::Group && value.is_string()) {
      std::string why;
      const std::optional<std::uint8_t> code = GroupCodeOfText(value.get<std::string>(), why);
      if (!code) Fault(where + ": " + Shown(value) + " " + why);
      given.number = code.value_or(0);
      return code ? std::optional<GivenField>(given) : std::nullopt;
    }
    if (!value.is_number()) {
      Fault(where + ": " + Shown(value) + " is not a number" +
            (id == records::BaseField::Group ? " or a character" : ""));
      return std::nullopt;
    }
    if (value.is_number_float() && std::trunc(value.get<double>()) != value.get<double>()) {
      Fault(where + ": " + Shown(value) + " is not a whole number");
      return std::nullopt;
    }
    const std::optional<long> number = SmallInteger(value);
    if (!number || !records::MessageBaseRecord::NumberFits(id, *number)) {
      Fault(where + ": " + Shown(value) + " is outside " + range);
      return std::nullopt;
    }
    given.number = *number;
    return given;
  }

  // The list text to write, or nothing for null (and after a fault).
  std::optional<std::string> Networks(const std::string& where, const json& value,
                                      const records::MessageBaseRecord& updated) {
    if (value.is_null()) return std::nullopt;
    if (!value.is_string()) {
      Fault(where + ": " + Shown(value) + " is not a text or null");
      return std::nullopt;
    }
    const GivenListText list = ListTextOf(codepage::DecodeUtf8(value.get<std::string>()));
    if (list.refusal != nullptr) {
      Fault(where + ": " + CharacterText(list.refused, list.refusedAt) + list.refusal);
      return std::nullopt;
    }
    const ListDirectory& dir = ListDir();
    if (dir.problem) {
      Fault(where + ": the network list directory " + Quoted(ShownText(dir.boardName)) +
            " cannot be reached: " + ErrorText(*dir.problem));
      return std::nullopt;
    }
    try {
      // Named and resolved as the write will be: a zero byte, say, passes the first and not
      // the second.
      fileio::BoardNames().Resolve(
          records::NetworkListFile(board_.paths.NetworkListDir(),
                                   fileio::Trim(updated.Text(records::BaseField::FileName)))
              .Name());
    } catch (const fileio::FileError& error) {
      Fault(where + ": no list file can be named after file name " +
            Quoted(ShownText(updated.Text(records::BaseField::FileName))) + ": " +
            ErrorText(error));
      return std::nullopt;
    }
    return list.text;
  }

  // The list directory, looked for once a reading: it does not move while the input is read.
  const ListDirectory& ListDir() {
    if (!listDir_) listDir_ = FindListDirectory(board_.paths);
    return *listDir_;
  }

  struct GivenList {
    std::string label;  // the base that gave it first
    std::string text;
  };

  // Bases that share a file name share one list file: given two texts, one would be lost
  // while both were reported as written.
  void SharedListFile(const std::string& label, const std::string& text,
                      const records::MessageBaseRecord& updated) {
    const std::string file = NetworkListFileName(updated);
    const auto [it, fresh] = lists_.emplace(Folded(file), GivenList{label, text});
    if (!fresh && it->second.text != text) {
      Fault(label + ": networks: the list file " + Quoted(ShownText(file)) + " is also given by " +
            it->second.label + ", with another text");
    }
  }

  const BoardFiles& board_;
  ApplyInput& result_;
  std::map<std::int32_t, std::size_t> seen_;  // record -> element that named it
  std::map<std::string, GivenList> lists_;    // folded list file name -> its text
  std::optional<ListDirectory> listDir_;
};

// The document as the JSON library's own parser builds it, every event handed to the library's
// document builder; this one watches the keys, so that a member given twice, which would
// silently count only once, is a fault of its own. A duplicate in an element of a member's
// array of the top object ("bases") names that element.
class WatchedDocument {
 public:
  WatchedDocument(json& root, std::vector<std::string>& faults) : builder_(root), faults_(faults) {}

  bool null() { return Value() && builder_.null(); }
  bool boolean(bool v) { return Value() && builder_.boolean(v); }
  bool number_integer(json::number_integer_t v) { return Record(v) && builder_.number_integer(v); }
  bool number_unsigned(json::number_unsigned_t v) {
    return Record(v) && builder_.number_unsigned(v);
  }
  bool number_float(json::number_float_t v, const json::string_t& text) {
    return Value() && builder_.number_float(v, text);
  }
  bool string(json::string_t& v) { return Value() && builder_.string(v); }
  bool binary(json::binary_t& v) { return Value() && builder_.binary(v); }
  bool start_object(std::size_t n) {
    Open();
    members_.emplace_back();
    return builder_.start_object(n);
  }
  bool key(json::string_t& key) {
    Key(key);
    return builder_.key(key);
  }
  bool end_object() {
    --depth_;
    members_.pop_back();
    return builder_.end_object();
  }
  bool start_array(std::size_t n) {
    Open();
    return builder_.start_array(n);
  }
  bool end_array() {
    --depth_;
    return builder_.end_array();
  }
  template <typename Exception>
  bool parse_error(std::size_t at, const std::string& token, const Exception& error) {
    stop_.token = token;
    stop_.inElement = depth_ >= 3;
    stop_.element = element_;
    return builder_.parse_error(at, token, error);
  }

  // Where the library stopped reading, for a fault that names the place.
  struct Stop {
    std::string token;  // the input's bytes it stopped at, which its message quotes whole
    bool inElement = false;
    long element = -1;
    std::string key;             // the element's member being read
    std::optional<long> record;  // the element's record, when given before
  };
  const Stop& Stopped() const { return stop_; }

 private:
  // A value at depth 2 is the next element of a member of the top object; one at depth 3 is
  // a member of that element.
  bool Value() {
    if (depth_ == 2) {
      ++element_;
      stop_.record.reset();
    }
    return true;
  }
  template <typename Number>
  bool Record(Number n) {
    if (depth_ == 3 && stop_.key == "record" && n >= 0 && n <= Number(INT32_MAX)) {
      stop_.record = static_cast<long>(n);
    }
    return Value();
  }
  void Open() {
    Value();
    ++depth_;
  }
  void Key(const std::string& key) {
    if (depth_ == 1) {
      topMember_ = key;
      element_ = -1;
    }
    if (depth_ == 3) stop_.key = key;
    if (members_.back().insert(key).second) return;
    const std::string where = depth_ >= 3
                                  ? codepage::EscapedText(topMember_, codepage::TextOrigin::Host) +
                                        "[" + std::to_string(element_) + "]"
                                  : std::string("input");
    faults_.push_back(where + ": member " + ShownKey(key) + " given twice");
  }

  nlohmann::detail::json_sax_dom_parser<json> builder_;
  std::vector<std::string>& faults_;
  std::vector<std::set<std::string>> members_;  // the members of each object being read
  int depth_ = 0;                               // objects and arrays open
  std::string topMember_;                       // the member of the top object being read
  long element_ = -1;                           // its element being read
  Stop stop_;
};

// The fault of an input the library stopped reading. Its message quotes the bytes where it
// stopped, clipped here; a number beyond what a double holds (1e400, valid JSON that cannot be
// read as a number at all) is named by its base and member, as the other faults of a value are.
std::string StopFault(const json::exception& error, const WatchedDocument::Stop& stop,
                      const BoardFiles& board) {
  if (dynamic_cast<const json::out_of_range*>(&error) != nullptr && stop.inElement) {
    const bool known =
        stop.record && *stop.record >= 1 && *stop.record <= static_cast<long>(board.bases.size());
    const std::string where = known ? RecordLabel(static_cast<std::int32_t>(*stop.record),
                                                  board.bases[std::size_t(*stop.record - 1)])
                                    : "bases[" + std::to_string(stop.element) + "]";
    return where + ": " + codepage::EscapedText(stop.key, codepage::TextOrigin::Host) + ": " +
           codepage::EscapedText(Clipped(stop.token), codepage::TextOrigin::Host) +
           " is a number too large to read";
  }
  std::string what = WithoutLibraryTag(error.what());
  if (const std::size_t at = stop.token.empty() ? std::string::npos : what.rfind(stop.token);
      at != std::string::npos) {
    what.replace(at, stop.token.size(), Clipped(stop.token));
  }
  const bool syntax = dynamic_cast<const json::parse_error*>(&error) != nullptr;
  return std::string("input: ") + (syntax ? "not JSON: " : "") +
         codepage::EscapedText(what, codepage::TextOrigin::Host);
}

}  // namespace

GivenListText ListTextOf(const std::u32string& chars) {
  GivenListText list;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (c == U'\r' && i + 1 < chars.size() && chars[i + 1] == U'\n') continue;
    if (c == U'\n') {
      list.text += "\r\n";
      continue;
    }
    const std::optional<std::uint8_t> byte = codepage::UnicodeToCp437(c);
    // The line rules drop zero bytes, end a line at byte 13 (the glyph ♪) and the file at
    // byte 26: such a list would not read back as it was given.
    list.refusal = !byte         ? " has no code page 437 byte"
                   : *byte == 0  ? " is a zero byte, which reading a list drops"
                   : *byte == 13 ? " is byte 13, which ends a line of a list"
                   : *byte == 26 ? " is byte 26, which ends a list file"
                                 : nullptr;
    if (list.refusal != nullptr) {
      list.refused = c;
      list.refusedAt = i;
      return list;
    }
    list.text.push_back(static_cast<char>(*byte));
  }
  return list;
}

ApplyInput ReadApplyInputExactly(std::string_view text, const BoardFiles& board) {
  ApplyInput result;
  json document;
  WatchedDocument watched(document, result.faults);
  try {
    json::sax_parse(text, &watched);
  } catch (const json::exception& error) {
    result.faults.assign(1, StopFault(error, watched.Stopped(), board));
    return result;
  }
  Reader(board, result).Document(document);
  return result;
}

ApplyInput ReadApplyInput(const std::string& text, const BoardFiles& board) {
  if (std::optional<ApplyInput> valid = ReadValidApplyInput(text, board)) return std::move(*valid);
  return ReadApplyInputExactly(text, board);
}

}  // namespace brix::batch
