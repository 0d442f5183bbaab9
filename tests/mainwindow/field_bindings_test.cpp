// Every binding row of the main window held to what the operator sees: the box found on the
// screen beside the label of the row's caption stores into the row's record field, shows that
// field, and is named when another program changed the field. The boxes are found by the
// window's design, not by the rows' handles, so that two handles swapped fail here.

#include "mainwindow/field_bindings.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fileio/fixed_text.hpp"
#include "mainwindow/base_fixture.hpp"
#include "records/index_entry.hpp"
#include "test_support/fixture_board.hpp"

namespace brix::testing {
namespace {

using namespace mainwindow;  // the windows' control handles
using records::MessageBaseRecord;

constexpr std::size_t kSize = 131;

const forms::ControlTemplate* TemplateControl(std::string_view name) {
  for (const forms::ControlTemplate& c : Form1Template().controls) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

// The label whose caption (without its access mark) is the row's caption, with or without
// a colon, and the control that stands right of it on the screen: the box the operator types
// into. Empty names when the design has none.
std::pair<std::string, std::string> LabelAndBoxOf(std::string_view caption) {
  const auto& controls = Form1Template().controls;
  for (const forms::ControlTemplate& label : controls) {
    std::string text = label.caption;
    std::erase(text, '&');
    if (label.kind != forms::ControlKind::Label) continue;
    if (text != caption && text != std::string(caption) + ":") continue;
    for (const forms::ControlTemplate& box : controls) {
      if (box.kind == forms::ControlKind::Label) continue;
      if (box.left == label.left + label.width && label.top >= box.top &&
          label.top < box.top + box.height) {
        return {label.name, box.name};
      }
    }
    return {label.name, ""};
  }
  return {"", ""};
}

// The fixture's Message base (General Chat, record 1) for every field but those only a File
// base uses, which take Uploads (record 2).
struct Base {
  int group, item, record;
};
Base BaseFor(const FieldBinding& row) {
  if (row.usedBy == UsedBy::FileBases) return {fixture::kFileItem, 0, fixture::kUploads};
  return {fixture::kAlphaItem, 0, fixture::kGeneral};
}

// A choice word the fixture's bases do not hold, and the number it is stored as.
struct Word {
  records::BaseField field;
  const char* word;
  long stored;
};
constexpr Word kWords[] = {
    {records::BaseField::Hra, "A", 2},
    {records::BaseField::Validate, "YES", 1},
    {records::BaseField::Freq, "NO", 0},
    {records::BaseField::HdCd, "HD", 8224},
};

// What to type into row `i`'s box, each row a value of its own, and the record with it stored.
std::string Typed(const FieldBinding& row, std::size_t i, MessageBaseRecord& expected) {
  const records::BaseField field = *row.field;
  const std::string n = std::to_string(i);
  switch (row.conversion) {
    case Conversion::Number:
      expected.SetNumber(field, 1000 + static_cast<long>(i));
      return std::to_string(1000 + i);
    case Conversion::Text:
      expected.SetText(field, "T" + n);
      return "T" + n;
    case Conversion::TrimmedText:
      expected.SetText(field, "D:\\P" + n);
      return "  D:\\P" + n + "  ";
    case Conversion::GroupLetter:
      expected.SetNumber(field, 'L');  // another group's: a code of no group asks first
      return "L";
    case Conversion::Choice:
      for (const Word& w : kWords) {
        if (w.field == field) {
          expected.SetNumber(field, w.stored);
          return w.word;
        }
      }
      break;
    default:
      break;
  }
  ADD_FAILURE() << row.caption << ": no value to type";
  return "";
}

MessageBaseRecord RecordIn(const std::string& file, int n) {
  MessageBaseRecord record;
  const std::string bytes = file.substr(static_cast<std::size_t>(n - 1) * kSize, kSize);
  std::copy(bytes.begin(), bytes.end(), record.Raw().begin());
  return record;
}

std::string BytesOf(const MessageBaseRecord& record) {
  return std::string(record.Raw().begin(), record.Raw().end());
}

class FieldBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture::Write(f.Board());
    ASSERT_EQ(f.Start(), std::nullopt);
  }
  // The fixture board again under the window, its index as a fresh start writes it (a save
  // that moved or renamed a base rewrote it).
  void ResetBoard() {
    fixture::Write(f.Board());
    records::RewriteIndex();
  }
  // The record as a save of the base, unedited, leaves it.
  MessageBaseRecord SavedUnedited(const Base& base) {
    ResetBoard();
    f.ShowItem(base.group, base.item);
    EXPECT_NE(f.Save().find("Database updated."), std::string::npos);
    return RecordIn(f.Board().Read("database.cfg"), base.record);
  }

  ShowSaveFixture f;
};

TEST_F(FieldBindingsTest, EachRowsBoxAndLabelStandSideBySideInTheDesign) {
  for (const FieldBinding& row : FieldBindings()) {
    SCOPED_TRACE(std::string(row.caption));
    const auto [label, box] = LabelAndBoxOf(row.caption);
    EXPECT_NE(TemplateControl(row.box.control), nullptr) << row.box.control << " not in Form1";
    EXPECT_NE(TemplateControl(row.label.control), nullptr) << row.label.control << " not in Form1";
    EXPECT_EQ(row.box.window, kForm1);
    EXPECT_EQ(row.label.window, kForm1);
    EXPECT_EQ(row.label.control, label) << "the label captioned " << row.caption;
    EXPECT_EQ(row.box.control, box) << "the box beside " << row.caption;
  }
}

TEST_F(FieldBindingsTest, WhatIsTypedBesideEachLabelIsSavedIntoItsField) {
  const std::span<const FieldBinding> rows = FieldBindings();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const FieldBinding& row = rows[i];
    if (row.conversion == Conversion::BaseKind) continue;  // shown, never written
    SCOPED_TRACE(std::string(row.caption));
    const Base base = BaseFor(row);
    MessageBaseRecord expected = SavedUnedited(base);
    ResetBoard();
    f.ShowItem(base.group, base.item);
    const std::string box = LabelAndBoxOf(row.caption).second;
    ASSERT_FALSE(box.empty());
    if (row.conversion == Conversion::NetworkList) {
      f.Form()[box].SetText("LIST " + std::to_string(i));
    } else {
      f.Form()[box].SetText(Typed(row, i, expected));
    }
    EXPECT_NE(f.Save().find("Database updated."), std::string::npos);
    const std::string file = f.Board().Read("database.cfg");
    EXPECT_EQ(Visible(BytesOf(RecordIn(file, base.record))), Visible(BytesOf(expected)));
    if (row.conversion == Conversion::NetworkList) {
      EXPECT_EQ(f.Board().Read("NETS/GENERAL.NET"), "LIST " + std::to_string(i) + "\r\n");
    }
  }
}

TEST_F(FieldBindingsTest, EachFieldOnDiskIsShownBesideItsLabel) {
  const std::span<const FieldBinding> rows = FieldBindings();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const FieldBinding& row = rows[i];
    SCOPED_TRACE(std::string(row.caption));
    const Base base = BaseFor(row);
    fixture::Write(f.Board());
    std::string shown;
    if (row.conversion == Conversion::NetworkList) {
      f.Board().Write("NETS/GENERAL.NET", "LIST " + std::to_string(i) + "\r\n");
      shown = "LIST " + std::to_string(i);
    } else if (row.conversion == Conversion::BaseKind) {
      shown = "Message";
    } else if (row.conversion == Conversion::GroupLetter) {
      shown = "A";  // the base must stay in its group to be listed
    } else {
      // The value a save of the typed text stores, written by another program, shows as
      // that text (trimmed, for Path; blank-filled, for text).
      MessageBaseRecord record = RecordIn(f.Board().Read("database.cfg"), base.record);
      shown = Typed(row, i, record);
      if (row.conversion == Conversion::TrimmedText) shown = fileio::Trim(shown);
      if (row.conversion != Conversion::Number && row.conversion != Conversion::Choice) {
        shown = Padded(shown, records::FieldOf(*row.field).width);
      }
      std::string file = f.Board().Read("database.cfg");
      file.replace(static_cast<std::size_t>(base.record - 1) * kSize, kSize, BytesOf(record));
      f.Board().Write("database.cfg", file);
    }
    f.ShowItem(base.group, base.item);
    EXPECT_EQ(f.Form()[LabelAndBoxOf(row.caption).second].Text(), shown);
  }
}

// Another program changes one field the window writes, or the list: Save asks and names it.
TEST_F(FieldBindingsTest, AFieldChangedOnDiskIsNamedBySave) {
  const std::span<const FieldBinding> rows = FieldBindings();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const FieldBinding& row = rows[i];
    if (row.conversion == Conversion::BaseKind) continue;  // never written
    SCOPED_TRACE(std::string(row.caption));
    const Base base = BaseFor(row);
    ResetBoard();
    f.ShowItem(base.group, base.item);
    if (row.conversion == Conversion::NetworkList) {
      f.Board().Write("NETS/GENERAL.NET", "OTHER\r\n");
    } else {
      std::string file = f.Board().Read("database.cfg");
      MessageBaseRecord record = RecordIn(file, base.record);
      Typed(row, i, record);
      file.replace(static_cast<std::size_t>(base.record - 1) * kSize, kSize, BytesOf(record));
      f.Board().Write("database.cfg", file);
    }
    const std::string disk = f.Board().Read("database.cfg");
    // Enter presses Merge, the default, which writes nothing.
    const std::string box = f.Save();
    EXPECT_NE(box.find("Another program changed this base on disk since it was shown:"),
              std::string::npos)
        << box;
    const std::string line = std::string(row.caption) + ": ";
    const std::size_t at = box.find(line);
    ASSERT_NE(at, std::string::npos) << box;
    const std::string rest = box.substr(at, box.find('\n', at) - at);
    EXPECT_NE(rest.find(row.conversion == Conversion::NetworkList ? " was changed" : " now"),
              std::string::npos)
        << rest;
    EXPECT_EQ(f.Board().Read("database.cfg"), disk) << "Merge writes nothing";
  }
}

}  // namespace
}  // namespace brix::testing
