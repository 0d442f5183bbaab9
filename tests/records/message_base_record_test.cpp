/*
 * Pins the byte layout of a message base record and the coding of its choice fields. Two tables,
 * NumberFields() and TextFields(), pair each field's expected offset with accessors bound to its
 * id, and the tests loop over them. Reads are checked against values computed from the byte
 * pattern. Writes are checked by comparing the changed record with a fresh pattern, so a stray
 * byte anywhere is caught. The coded field tests then run the decode and encode functions through
 * tables of stored values and texts.
 */
#include "records/message_base_record.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "records/coded_fields.hpp"

namespace brix::records {
namespace {

using Record = MessageBaseRecord;

// Every byte distinct from its neighbours, so a field read at a wrong offset shows.
Record Patterned() {
  Record::Bytes bytes{};
  // Counting from 1 keeps zero out of the pattern, so a field wrongly left at zero shows as well.
  // Byte 74, for example, holds 75.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i + 1);
  return Record(bytes);
}

// Works out what a two-byte field must read as from the pattern alone, independent of the record's
// own code. At offset 72 the bytes are 73 and 74, giving 73 + 74 * 256 = 19017.
std::int16_t LittleEndianAt(std::size_t offset) {
  return static_cast<std::int16_t>((offset + 1) | ((offset + 2) << 8));
}

// The text a field must return when it covers these pattern bytes: offset 8 and width 32 give the
// characters 9 to 40. Control characters are included, so any trimming or filtering by the getter
// would show.
std::string PatternText(std::size_t offset, std::size_t width) {
  std::string text;
  for (std::size_t i = 0; i < width; ++i) text.push_back(static_cast<char>(offset + 1 + i));
  return text;
}

// One row per two-byte number field. The offset is written out by hand, so the table stands as a
// second statement of the layout and must change along with it.
struct NumberField {
  const char* name;
  std::size_t offset;
  std::function<std::int16_t(const Record&)> get;
  std::function<void(Record&, std::int16_t)> set;
};

// Each field through the record's by-id accessors, the one way to reach a field.
std::function<std::int16_t(const Record&)> GetById(BaseField id) {
  // The id is captured by value because the returned function outlives this call. The cast loses
  // nothing for these fields, which are two bytes wide.
  return [id](const Record& r) { return static_cast<std::int16_t>(r.Number(id)); };
}
std::function<void(Record&, std::int16_t)> SetById(BaseField id) {
  return [id](Record& r, std::int16_t v) { r.SetNumber(id, v); };
}

// Group is left out because it is a single byte at 74, between DbRes and MaxNo; it has its own
// checks. The table is built on the first call and then shared by reference.
const std::vector<NumberField>& NumberFields() {
  static const std::vector<NumberField> fields = {
      {"DbRes", 72, GetById(BaseField::DbRes), SetById(BaseField::DbRes)},
      {"MaxNo", 75, GetById(BaseField::MaxNo), SetById(BaseField::MaxNo)},
      {"ReadSL", 77, GetById(BaseField::ReadSL), SetById(BaseField::ReadSL)},
      {"WriteSL", 79, GetById(BaseField::WriteSL), SetById(BaseField::WriteSL)},
      {"Age", 81, GetById(BaseField::Age), SetById(BaseField::Age)},
      {"Tag", 87, GetById(BaseField::Tag), SetById(BaseField::Tag)},
      {"HRA", 89, GetById(BaseField::Hra), SetById(BaseField::Hra)},
      {"QwkNumber", 93, GetById(BaseField::QwkNumber), SetById(BaseField::QwkNumber)},
      {"Co", 95, GetById(BaseField::Co), SetById(BaseField::Co)},
      {"Validate", 97, GetById(BaseField::Validate), SetById(BaseField::Validate)},
      {"Freq", 99, GetById(BaseField::Freq), SetById(BaseField::Freq)},
      {"HdCd", 101, GetById(BaseField::HdCd), SetById(BaseField::HdCd)},
  };
  return fields;
}

std::function<std::string(const Record&)> TextById(BaseField id) {
  return [id](const Record& r) { return r.Text(id); };
}
std::function<void(Record&, std::string_view)> SetTextById(BaseField id) {
  return [id](Record& r, std::string_view v) { r.SetText(id, v); };
}

// As NumberField, but with a width, since text fields differ in length: the setter must fill or
// cut to exactly this many bytes.
struct TextField {
  const char* name;
  std::size_t offset;
  std::size_t width;
  std::function<std::string(const Record&)> get;
  std::function<void(Record&, std::string_view)> set;
};

const std::vector<TextField>& TextFields() {
  static const std::vector<TextField> fields = {
      {"FileName", 0, 8, TextById(BaseField::FileName), SetTextById(BaseField::FileName)},
      {"Path", 8, 32, TextById(BaseField::Path), SetTextById(BaseField::Path)},
      {"LongName", 40, 32, TextById(BaseField::LongName), SetTextById(BaseField::LongName)},
  };
  return fields;
}

// The bytes that differ between two records, as offsets.
std::vector<std::size_t> Changed(const Record& a, const Record& b) {
  std::vector<std::size_t> offsets;
  // Compares the whole record, reserved runs included. A byte overwritten with the value it
  // already had is not reported, so callers check that the reported offsets lie inside the field,
  // not that each of its bytes is reported.
  for (std::size_t i = 0; i < Record::kSize; ++i) {
    if (a.Raw()[i] != b.Raw()[i]) offsets.push_back(i);
  }
  return offsets;
}

TEST(MessageBaseRecordTest, NumberFieldsReadLittleEndianAtTheirOffsets) {
  const Record record = Patterned();
  for (const NumberField& field : NumberFields()) {
    EXPECT_EQ(field.get(record), LittleEndianAt(field.offset)) << field.name;
  }
  // A two-byte read here would also take in the first byte of MaxNo and give 75 + 76 * 256 instead
  // of 75.
  EXPECT_EQ(record.Number(BaseField::Group), 75) << "Group is the byte at 74";
}

TEST(MessageBaseRecordTest, TextFieldsReadAllTheirBytes) {
  const Record record = Patterned();
  for (const TextField& field : TextFields()) {
    EXPECT_EQ(field.get(record), PatternText(field.offset, field.width)) << field.name;
  }
}

// The three runs fill the gaps in the number table: 83 to 86 after Age, 91 and 92 after HRA, and
// 103 to 130 after HdCd. A field that grew or moved would shift them.
TEST(MessageBaseRecordTest, ReservedRunsSitBetweenTheFields) {
  const Record record = Patterned();
  const struct {
    const char* name;
    std::span<const std::uint8_t> bytes;
    std::size_t offset;
    std::size_t width;
  } runs[] = {{"Reserved1", record.BytesOf(BaseField::Reserved1), 83, 4},
              {"Reserved2", record.BytesOf(BaseField::Reserved2), 91, 2},
              {"Reserved3", record.BytesOf(BaseField::Reserved3), 103, 28}};
  for (const auto& run : runs) {
    // Stops the test on a wrong width, because the loop below indexes the span by the expected
    // width.
    ASSERT_EQ(run.bytes.size(), run.width) << run.name;
    for (std::size_t i = 0; i < run.width; ++i) {
      EXPECT_EQ(run.bytes[i], run.offset + 1 + i) << run.name << " byte " << i;
    }
  }
}

TEST(MessageBaseRecordTest, NumberSetterWritesOnlyItsTwoBytesLowByteFirst) {
  for (const NumberField& field : NumberFields()) {
    // The values cover a negative number, two different bytes and two equal ones. 0x1234 must be
    // stored as 0x34 then 0x12.
    for (const std::int16_t value : {std::int16_t{-2}, std::int16_t{0x1234}, std::int16_t{8224}}) {
      Record record = Patterned();
      field.set(record, value);
      // Going through the unsigned type makes the shift below yield the plain high byte: -2
      // becomes 0xFFFE, so the bytes are 0xFE and 0xFF.
      const auto bits = static_cast<std::uint16_t>(value);
      EXPECT_EQ(record.Raw()[field.offset], bits & 0xFF) << field.name << " " << value;
      EXPECT_EQ(record.Raw()[field.offset + 1], bits >> 8) << field.name << " " << value;
      EXPECT_EQ(field.get(record), value) << field.name;
      for (std::size_t offset : Changed(Patterned(), record)) {
        EXPECT_TRUE(offset == field.offset || offset == field.offset + 1)
            << field.name << " changed byte " << offset;
      }
    }
  }
}

TEST(MessageBaseRecordTest, TextSetterFillsWithBlanksOrCutsAndTouchesNothingElse) {
  for (const TextField& field : TextFields()) {
    // Five characters too many for any field, so the setter has to cut. For FileName, 13
    // characters go in and 8 stay.
    const std::string longText(field.width + 5, 'x');
    for (const std::string& text : {std::string("ABC"), std::string(), longText}) {
      Record record = Patterned();
      field.set(record, text);
      // Cut first, then pad: in FileName, ABC becomes ABC and five blanks, while an empty text
      // becomes eight blanks. None of the old pattern may survive in the field.
      std::string expected = text.substr(0, field.width);
      expected.resize(field.width, ' ');
      EXPECT_EQ(field.get(record), expected) << field.name << " <" << text << ">";
      for (std::size_t offset : Changed(Patterned(), record)) {
        EXPECT_TRUE(offset >= field.offset && offset < field.offset + field.width)
            << field.name << " changed byte " << offset;
      }
    }
  }
}

TEST(MessageBaseRecordTest, GroupSetterWritesOnlyItsByte) {
  Record record = Patterned();
  record.SetNumber(BaseField::Group, 255);
  EXPECT_EQ(record.Number(BaseField::Group), 255);
  EXPECT_EQ(Changed(Patterned(), record), std::vector<std::size_t>{74});
}

// Ties the encoded values to the bytes on file. HD encodes to 8224, which is 32 * 256 + 32, so
// both bytes are blanks; CD encodes to 1, stored low byte first as 1 and 0.
TEST(MessageBaseRecordTest, HdStoresTwoBlankBytesAndCdStoresOneZero) {
  Record record;
  record.SetNumber(BaseField::HdCd, EncodeHdCd("HD"));
  EXPECT_EQ(record.Raw()[101], 32);
  EXPECT_EQ(record.Raw()[102], 32);
  record.SetNumber(BaseField::HdCd, EncodeHdCd("CD"));
  EXPECT_EQ(record.Raw()[101], 1);
  EXPECT_EQ(record.Raw()[102], 0);
}

struct DecodeCase {
  const char* field;
  std::string (*decode)(std::int16_t);
  std::int16_t stored;
  const char* shown;
};

// Stored values outside the known codes still have to decode to a choice, and the fallback differs
// by field. HRA falls back to H, Validate takes any tested nonzero value as YES, Freq takes only 1
// as YES, and HdCd takes only 1 as CD.
TEST(CodedFieldsTest, DecodeEveryStoredValueToAChoice) {
  const DecodeCase cases[] = {
      {"HRA", DecodeHra, 0, "H"},
      {"HRA", DecodeHra, 1, "R"},
      {"HRA", DecodeHra, 2, "A"},
      {"HRA", DecodeHra, 5, "H"},
      {"HRA", DecodeHra, -1, "H"},
      {"Validate", DecodeValidate, 0, "NO"},
      {"Validate", DecodeValidate, 1, "YES"},
      {"Validate", DecodeValidate, -1, "YES"},
      {"Validate", DecodeValidate, 2, "YES"},
      {"Freq", DecodeFreq, 1, "YES"},
      {"Freq", DecodeFreq, 0, "NO"},
      {"Freq", DecodeFreq, -1, "NO"},
      {"Freq", DecodeFreq, 2, "NO"},
      {"HdCd", DecodeHdCd, 1, "CD"},
      {"HdCd", DecodeHdCd, 8224, "HD"},
      {"HdCd", DecodeHdCd, 0, "HD"},
      {"HdCd", DecodeHdCd, 2, "HD"},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(c.decode(c.stored), c.shown) << c.field << " stored " << c.stored;
  }
}

struct EncodeCase {
  const char* field;
  std::int16_t (*encode)(std::string_view);
  const char* text;
  std::int16_t stored;
};

// Case and surrounding blanks count, and text that matches no choice is stored as 0. For HdCd that
// differs from HD itself: hd gives 0 and HD gives 8224, though both stored values decode to HD.
TEST(CodedFieldsTest, EncodeComparesTheBoxTextExactly) {
  const EncodeCase cases[] = {
      {"HRA", EncodeHra, "A", 2},
      {"HRA", EncodeHra, "R", 1},
      {"HRA", EncodeHra, "H", 0},
      {"HRA", EncodeHra, "a", 0},
      {"HRA", EncodeHra, "A ", 0},
      {"HRA", EncodeHra, "", 0},
      {"Validate", EncodeValidate, "YES", 1},
      {"Validate", EncodeValidate, "NO", 0},
      {"Validate", EncodeValidate, "yes", 0},
      {"Validate", EncodeValidate, " YES", 0},
      {"Freq", EncodeFreq, "YES", 1},
      {"Freq", EncodeFreq, "NO", 0},
      {"Freq", EncodeFreq, "Yes", 0},
      {"HdCd", EncodeHdCd, "HD", 8224},
      {"HdCd", EncodeHdCd, "CD", 1},
      {"HdCd", EncodeHdCd, "hd", 0},
      {"HdCd", EncodeHdCd, "", 0},
      {"HdCd", EncodeHdCd, "HD ", 0},
  };
  for (const EncodeCase& c : cases) {
    EXPECT_EQ(c.encode(c.text), c.stored) << c.field << " text <" << c.text << ">";
  }
}

}  // namespace
}  // namespace brix::records
