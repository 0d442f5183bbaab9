/*
 * Checks the message base field table and the record's by-id access: lookup by JSON name, the
 * range of each number kind, and refusal of the wrong kind of access. Records start from
 * Patterned(), whose bytes are all known, so a refused write is proved harmless by comparing raw
 * bytes with a fresh pattern. No state passes from one test to the next.
 */
#include "records/message_base_fields.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "records/message_base_record.hpp"

namespace brix::records {
namespace {

MessageBaseRecord Patterned() {
  MessageBaseRecord::Bytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i + 1);
  return MessageBaseRecord(bytes);
}

TEST(MessageBaseFieldsTest, EveryJsonNameFindsItsOwnRowAndNothingElseIsFound) {
  for (std::size_t row = 0; row < kMessageBaseFields.size(); ++row) {
    const RecordField& field = kMessageBaseFields[row];
    // Reserved rows are skipped because their names must not be found; the list below tries
    // Reserved1 to confirm it.
    if (field.kind == FieldKind::Reserved) continue;
    EXPECT_EQ(FindBaseField(field.json), BaseFieldAt(row)) << field.json;
  }
  for (const char* unknown : {"", "Reserved1", "reserved1", "FileName", "qwk", "record"}) {
    EXPECT_EQ(FindBaseField(unknown), std::nullopt) << unknown;
  }
}

TEST(MessageBaseFieldsTest, NumbersOutsideTheFieldAreRefusedAndChangeNothing) {
  const struct {
    BaseField field;
    long value;
    bool fits;
  } cases[] = {
      {BaseField::DbRes, -32768, true},  {BaseField::DbRes, 32767, true},
      {BaseField::DbRes, -32769, false}, {BaseField::HdCd, 32768, false},
      {BaseField::Group, 0, true},       {BaseField::Group, 255, true},
      {BaseField::Group, -1, false},     {BaseField::Group, 256, false},
  };
  for (const auto& c : cases) {
    const std::string where = std::string(FieldOf(c.field).name) + " " + std::to_string(c.value);
    EXPECT_EQ(MessageBaseRecord::NumberFits(c.field, c.value), c.fits) << where;
    MessageBaseRecord record = Patterned();
    if (c.fits) {
      record.SetNumber(c.field, c.value);
      EXPECT_EQ(record.Number(c.field), c.value) << where;
    } else {
      // The refusal must come before any byte is stored. Cut to 16 bits, -32769 would read back as
      // 32767, and 256 cut to a byte would become 0.
      EXPECT_THROW(record.SetNumber(c.field, c.value), std::out_of_range) << where;
      EXPECT_EQ(record.Raw(), Patterned().Raw()) << where;
    }
  }
}

// Reserved fields refuse both the text and the number accessors. The last comparison shows that
// the refused setters left every byte alone.
TEST(MessageBaseFieldsTest, AFieldIsOnlyReadAndWrittenAsItsOwnKind) {
  MessageBaseRecord record = Patterned();
  EXPECT_THROW(record.Text(BaseField::DbRes), std::logic_error);
  EXPECT_THROW(record.SetText(BaseField::Group, "A"), std::logic_error);
  EXPECT_THROW(record.Number(BaseField::Path), std::logic_error);
  EXPECT_THROW(record.SetNumber(BaseField::Reserved2, 0), std::logic_error);
  EXPECT_THROW(record.Text(BaseField::Reserved3), std::logic_error);
  EXPECT_EQ(record.Raw(), Patterned().Raw());
}

TEST(MessageBaseFieldsTest, GroupIsReadAsAnUnsignedByte) {
  MessageBaseRecord record;
  // 255 sets the top bit of the byte, so a signed read would give -1.
  record.SetNumber(BaseField::Group, 255);
  EXPECT_EQ(record.Number(BaseField::Group), 255);
  EXPECT_EQ(record.Raw()[74], 255);
}

}  // namespace
}  // namespace brix::records
