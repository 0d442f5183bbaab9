/*
 * Pins the 128-byte layout of a group record and the rule that turns its code and letter into a
 * kind of base. The layout tests fill raw bytes with known values and look at them through the
 * accessors, or write through the setters and look at the raw bytes. The kind is tested first as a
 * free function over a table, then through the record, so that both must agree.
 */
#include "records/group_record.hpp"

#include <gtest/gtest.h>

#include <string>

#include "test_support/board_records.hpp"
#include "test_support/temp_board.hpp"

namespace brix::records {
namespace {

TEST(GroupRecordTest, FieldsAtTheirOffsets) {
  GroupRecord::Bytes bytes{};
  // Each byte holds its offset plus 100, so a value tells where it was read from; the last, 127 +
  // 100 = 227, still fits in a byte.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i + 100);
  const GroupRecord group(bytes);
  EXPECT_EQ(group.BaseType(), 100);
  EXPECT_EQ(group.Code(), 101);
  std::string name;
  // The name covers offsets 2 to 51, hence the values 102 to 151; the 76 reserved bytes follow
  // from offset 52.
  for (int i = 0; i < 50; ++i) name.push_back(static_cast<char>(102 + i));
  EXPECT_EQ(group.Name(), name);
  ASSERT_EQ(group.Reserved().size(), 76u);
  EXPECT_EQ(group.Reserved()[0], 152);
  EXPECT_EQ(group.Reserved()[75], static_cast<std::uint8_t>(227));
}

TEST(GroupRecordTest, SettersTouchOnlyTheirField) {
  GroupRecord::Bytes bytes{};
  // The filler differs from every value set below, so a setter writing past its field would show
  // in the reserved bytes.
  bytes.fill(0xEE);
  GroupRecord group(bytes);
  group.SetBaseType('F');
  group.SetCode('Z');
  group.SetName("Files");
  EXPECT_EQ(group.Raw()[0], 'F');
  EXPECT_EQ(group.Raw()[1], 'Z');
  // A short name is padded with blanks to 50 bytes, which wipes the filler: 5 letters and 45
  // blanks.
  EXPECT_EQ(group.Name(), "Files" + std::string(45, ' '));
  for (std::size_t i = 52; i < 128; ++i) EXPECT_EQ(group.Raw()[i], 0xEE) << "byte " << i;
}

TEST(GroupRecordTest, BoxItemIsCodeDashAndAllFiftyNameBytes) {
  const GroupRecord group = brix::testing::MakeGroup('A', 'M', "General");
  const std::string item = group.BoxItem();
  EXPECT_EQ(item.size(), 54u);
  // One code byte, three for the dash and its blanks, and 50 for the name make 54; General leaves
  // 43 blanks.
  EXPECT_EQ(item, "A - General" + std::string(43, ' '));
}

struct KindCase {
  std::uint8_t code;
  std::string letter;
  BaseKind kind;
};

// Code 255 wins over any letter, while its neighbour 254 is an ordinary code. Blanks around the
// letter are dropped, but case counts, and two letters together match nothing.
TEST(BaseKindTest, DecidedByPassthruCodeThenLetterWithoutBlanks) {
  const KindCase cases[] = {
      {'A', "M", BaseKind::Message},
      {'A', "F", BaseKind::File},
      {'A', "m", BaseKind::None},
      {'A', "f", BaseKind::None},
      {'A', " M ", BaseKind::Message},
      {'A', "F ", BaseKind::File},
      {'A', "", BaseKind::None},
      {'A', " ", BaseKind::None},
      {'A', "MF", BaseKind::None},
      {'A', "X", BaseKind::None},
      {'A', std::string(1, '\0'), BaseKind::None},
      {255, "M", BaseKind::Passthru},
      {255, "F", BaseKind::Passthru},
      {255, "x", BaseKind::Passthru},
      {254, "M", BaseKind::Message},
      {0, "F", BaseKind::File},
  };
  for (const KindCase& c : cases) {
    EXPECT_EQ(DecideBaseKind(c.code, c.letter), c.kind)
        << "code " << int(c.code) << " letter <" << brix::testing::Visible(c.letter) << ">";
  }
}

TEST(BaseKindTest, GroupRecordUsesTheSameDecision) {
  EXPECT_EQ(brix::testing::MakeGroup('A', 'M', "x").Kind(), BaseKind::Message);
  EXPECT_EQ(brix::testing::MakeGroup('A', 'm', "x").Kind(), BaseKind::None);
  EXPECT_EQ(brix::testing::MakeGroup('A', ' ', "x").Kind(), BaseKind::None);
  EXPECT_EQ(brix::testing::MakeGroup(255, 'F', "x").Kind(), BaseKind::Passthru);
}

}  // namespace
}  // namespace brix::records
