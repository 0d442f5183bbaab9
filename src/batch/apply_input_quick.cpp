// The quick reading of an apply's input (simdjson's on-demand parser): every value of the
// input is read once, in order, straight into the bases, and nothing is kept of the document.
// It words no fault: at anything it does not take as it stands it gives up, and the exact
// reading (apply_input.cpp) reads the input again and says what is wrong.

#include <simdjson.h>

#include <bitset>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "batch/apply_input.hpp"
#include "batch/group_code.hpp"
#include "batch/report.hpp"
#include "codepage/cp437.hpp"
#include "fileio/dos_names.hpp"
#include "fileio/error_code.hpp"
#include "fileio/fixed_text.hpp"
#include "records/message_base_fields.hpp"
#include "records/network_list_file.hpp"

namespace brix::batch {

namespace {

namespace od = simdjson::ondemand;
using json = nlohmann::json;

static_assert(kInputPadding >= simdjson::SIMDJSON_PADDING);

// Thrown where the quick reading gives up.
struct GiveUp {};

template <typename T>
T Got(simdjson::simdjson_result<T>&& result) {
  T value;
  if (std::move(result).get(value) != simdjson::SUCCESS) throw GiveUp{};
  return value;
}

// A value as the JSON library's own document holds it, for "groups", which must equal the
// board's groups as the report shows them.
json LibraryValue(od::value value) {
  switch (Got(value.type())) {
    case od::json_type::array: {
      json array = json::array();
      for (auto element : Got(value.get_array())) {
        array.push_back(LibraryValue(Got(std::move(element))));
      }
      return array;
    }
    case od::json_type::object: {
      json object = json::object();
      for (auto member : Got(value.get_object())) {
        od::field field = Got(std::move(member));
        const std::string key(Got(field.unescaped_key()));
        if (object.contains(key)) throw GiveUp{};
        object[key] = LibraryValue(field.value());
      }
      return object;
    }
    case od::json_type::number: {
      od::number number = Got(value.get_number());
      switch (number.get_number_type()) {
        case od::number_type::signed_integer:
          return number.get_int64();
        case od::number_type::unsigned_integer:
          return number.get_uint64();
        default:
          return number.get_double();
      }
    }
    case od::json_type::string:
      return std::string(Got(value.get_string()));
    case od::json_type::boolean:
      return Got(value.get_bool());
    case od::json_type::null:
      if (!Got(value.is_null())) throw GiveUp{};
      return nullptr;
  }
  throw GiveUp{};
}

// A whole number that a field of the record can hold; a group code may be its character.
long FieldNumber(od::value value, records::BaseField id) {
  if (id == records::BaseField::Group && Got(value.type()) == od::json_type::string) {
    std::string why;
    const std::optional<std::uint8_t> code = GroupCodeOfText(Got(value.get_string()), why);
    if (!code) throw GiveUp{};
    return *code;
  }
  const std::int64_t number = Got(value.get_int64());
  if (number < -1000000000 || number > 1000000000) throw GiveUp{};
  if (!records::MessageBaseRecord::NumberFits(id, static_cast<long>(number))) throw GiveUp{};
  return static_cast<long>(number);
}

// The code page bytes of a text that its field can hold.
std::string FieldText(od::value value, records::BaseField id) {
  codepage::Cp437Text text = codepage::Utf8ToCp437(Got(value.get_string()));
  if (!text.complete || text.bytes.size() > records::FieldOf(id).width) throw GiveUp{};
  return std::move(text.bytes);
}

class QuickReader {
 public:
  explicit QuickReader(const BoardFiles& board) : board_(board), seen_(board.bases.size() + 1) {}

  ApplyInput Read(od::document& document) {
    ApplyInput result;
    bool bases = false;
    bool groups = false;
    for (auto member : Got(document.get_object())) {
      od::field field = Got(std::move(member));
      const std::string_view key = Got(field.unescaped_key());
      if (key == "groups" && !groups) {
        groups = true;
        if (LibraryValue(field.value()) != json(GroupsReport(board_))) throw GiveUp{};
      } else if (key == "bases" && !bases) {
        bases = true;
        for (auto element : Got(field.value().get_array())) {
          result.bases.push_back(Base(Got(Got(std::move(element)).get_object())));
        }
      } else {
        throw GiveUp{};
      }
    }
    // Nothing may follow the top object: the document's place is past its end.
    if (!bases || document.current_location().error() != simdjson::OUT_OF_BOUNDS) throw GiveUp{};
    return result;
  }

 private:
  GivenBase Base(od::object element) {
    // Each member once: the fields by their id, then "record" and "networks".
    constexpr std::size_t kRecord = records::kMessageBaseFields.size();
    constexpr std::size_t kNetworks = kRecord + 1;
    std::bitset<kNetworks + 1> given;
    std::int64_t record = 0;
    std::vector<std::pair<records::BaseField, std::string>> texts;
    std::vector<std::pair<records::BaseField, long>> numbers;
    std::optional<std::string> networks;
    for (auto member : element) {
      od::field field = Got(std::move(member));
      const std::string_view key = Got(field.unescaped_key());
      od::value value = field.value();
      std::size_t bit = 0;
      if (key == "record") {
        bit = kRecord;
        record = Got(value.get_int64());
      } else if (key == "networks") {
        bit = kNetworks;
        if (Got(value.type()) == od::json_type::string) {
          networks = std::string(Got(value.get_string()));
        } else if (!Got(value.is_null())) {
          throw GiveUp{};
        }
      } else {
        const std::optional<records::BaseField> id = records::FindBaseField(key);
        if (!id) throw GiveUp{};
        bit = static_cast<std::size_t>(*id);
        if (records::FieldOf(*id).kind == records::FieldKind::Text) {
          texts.emplace_back(*id, FieldText(value, *id));
        } else {
          numbers.emplace_back(*id, FieldNumber(value, *id));
        }
      }
      if (given[bit]) throw GiveUp{};
      given[bit] = true;
    }
    if (!given[kRecord] || record < 1 || record > static_cast<std::int64_t>(board_.bases.size()) ||
        seen_[static_cast<std::size_t>(record)]) {
      throw GiveUp{};
    }
    seen_[static_cast<std::size_t>(record)] = true;
    GivenBase base;
    base.record = static_cast<std::int32_t>(record);
    base.updated = board_.bases[static_cast<std::size_t>(record - 1)];
    for (const auto& [id, text] : texts) base.updated.SetText(id, text);
    for (const auto& [id, number] : numbers) base.updated.SetNumber(id, number);
    if (networks) base.networks = ListText(*networks, base.updated);
    return base;
  }

  // The list to write, judged as the exact reading judges it.
  std::string ListText(const std::string& utf8, const records::MessageBaseRecord& updated) {
    GivenListText list = ListTextOf(codepage::DecodeUtf8(utf8));
    if (list.refusal != nullptr) throw GiveUp{};
    if (!listDir_) listDir_ = FindListDirectory(board_.paths);
    if (listDir_->problem) throw GiveUp{};
    const std::string fileName = fileio::Trim(updated.Text(records::BaseField::FileName));
    try {
      fileio::BoardNames().Resolve(
          records::NetworkListFile(board_.paths.NetworkListDir(), fileName).Name());
    } catch (const fileio::FileError&) {
      throw GiveUp{};
    }
    // Bases that share a list file must give it one text.
    const auto [it, fresh] = lists_.emplace(Folded(NetworkListFileName(updated)), list.text);
    if (!fresh && it->second != list.text) throw GiveUp{};
    return std::move(list.text);
  }

  const BoardFiles& board_;
  std::vector<bool> seen_;                    // by record number
  std::map<std::string, std::string> lists_;  // folded list file name -> its text
  std::optional<ListDirectory> listDir_;
};

}  // namespace

std::optional<ApplyInput> ReadValidApplyInput(const std::string& text, const BoardFiles& board) {
  try {
    od::parser parser;
    std::optional<simdjson::padded_string> copy;
    if (text.capacity() < text.size() + simdjson::SIMDJSON_PADDING) copy.emplace(text);
    const simdjson::padded_string_view view =
        copy ? simdjson::padded_string_view(*copy)
             : simdjson::padded_string_view(text.data(), text.size(), text.capacity());
    od::document document = Got(parser.iterate(view));
    return QuickReader(board).Read(document);
  } catch (const GiveUp&) {
    return std::nullopt;
  }
}

}  // namespace brix::batch
