// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "MemoryEditField.h"

namespace bitvane {
namespace {

// A new field has its caret after its text and nothing selected, so a key
// typed before any click or selection goes after the text, as in a line edit.
TEST(MemoryEditField, TypesAtTheCaretOfANewField) {
  MemoryEditField field(SpecOf(FieldId::HexF));
  EXPECT_EQ(field.SelectionStart(), field.Caret());
  field.Type('a');
  EXPECT_EQ(field.Text(), "0A");
  EXPECT_EQ(field.Caret(), 2U);
}

// A selection as a line edit keeps it: cut to the text, the caret at its
// end, and what a copy takes.
struct SelectCase {
  const char* name;
  std::string text;
  std::size_t start, length;
  std::size_t selStart, selLength, caret;
  std::string copied;
};

class Selecting : public ::testing::TestWithParam<SelectCase> {};

TEST_P(Selecting, KeepsTheSelectionInTheTextWithTheCaretAtItsEnd) {
  const SelectCase& c = GetParam();
  MemoryEditField field(SpecOf(FieldId::HexF), c.text);
  field.Select(c.start, c.length);
  EXPECT_EQ(field.SelectionStart(), c.selStart);
  EXPECT_EQ(field.SelectionLength(), c.selLength);
  EXPECT_EQ(field.Caret(), c.caret);
  EXPECT_EQ(field.Copy(), c.copied);
}

// Names the row in test names and failure messages.
void PrintTo(const SelectCase& row, std::ostream* os) { *os << row.name; }

INSTANTIATE_TEST_SUITE_P(Table, Selecting,
                         ::testing::Values(SelectCase{"Inside", "1234", 1, 2, 1, 2, 3, "23"},
                                           SelectCase{"ToTheEnd", "1234", 2, 2, 2, 2, 4, "34"},
                                           SelectCase{"PastTheEnd", "1234", 3, 9, 3, 1, 4, "4"},
                                           SelectCase{"StartingPastTheEnd", "1234", 6, 2, 4, 0, 4, ""},
                                           SelectCase{"Nothing", "1234", 2, 0, 2, 0, 2, ""}),
                         ::testing::PrintToStringParamName());

// One edit of a HEX field (eight characters at most, upper case) from a
// given text and selection: the text after it, where the caret lands, and no
// selection left behind.
// A write is the panel's: the caret after the new text.
enum class Edit { Type, Delete, Paste, Write };

struct EditCase {
  const char* name;
  std::string text;
  std::size_t selStart, selLength;
  Edit edit;
  std::string input;  // the keys typed ('\b' is Backspace), or the text pasted or written
  std::string after;
  std::size_t caret;
};

class Editing : public ::testing::TestWithParam<EditCase> {};

TEST_P(Editing, LeavesTheTextAndTheCaretOfALineEdit) {
  const EditCase& c = GetParam();
  MemoryEditField field(SpecOf(FieldId::HexF), c.text);
  field.Select(c.selStart, c.selLength);
  switch (c.edit) {
    case Edit::Type: field.Type(c.input); break;
    case Edit::Delete: field.PressDelete(); break;
    case Edit::Paste: field.Paste(c.input); break;
    case Edit::Write: field.Write(c.input); break;
  }
  EXPECT_EQ(field.Text(), c.after);
  EXPECT_EQ(field.Caret(), c.caret);
  EXPECT_EQ(field.SelectionStart(), c.caret);
  EXPECT_EQ(field.SelectionLength(), 0U);
}

// Names the row in test names and failure messages.
void PrintTo(const EditCase& row, std::ostream* os) { *os << row.name; }

INSTANTIATE_TEST_SUITE_P(
    Table, Editing,
    ::testing::Values(EditCase{"BackspaceInside", "1234", 2, 0, Edit::Type, "\b", "134", 1},
                      EditCase{"BackspaceAtTheEnd", "1234", 4, 0, Edit::Type, "\b", "123", 3},
                      EditCase{"BackspaceAtTheStart", "1234", 0, 0, Edit::Type, "\b", "1234", 0},
                      EditCase{"BackspaceOverASelection", "1234", 1, 2, Edit::Type, "\b", "14", 1},
                      EditCase{"TypingOverASelectionPastTheEnd", "1234", 3, 9, Edit::Type, "a", "123A", 4},
                      EditCase{"DeleteInside", "1234", 1, 0, Edit::Delete, "", "134", 1},
                      EditCase{"DeleteAtTheStart", "1234", 0, 0, Edit::Delete, "", "234", 0},
                      EditCase{"DeleteAtTheEnd", "1234", 4, 0, Edit::Delete, "", "1234", 4},
                      EditCase{"DeleteOverASelection", "1234", 0, 3, Edit::Delete, "", "4", 0},
                      EditCase{"TypingOverASelection", "1234", 1, 2, Edit::Type, "ab", "1AB4", 3},
                      EditCase{"TypingInsideAFullField", "12345678", 3, 0, Edit::Type, "9", "12345678", 3},
                      EditCase{"TypingOverASelectionOfAFullField", "12345678", 2, 3, Edit::Type, "f",
                               "12F678", 3},
                      EditCase{"PasteCutToTheRoomLeft", "1234", 1, 1, Edit::Paste, "abcdefgh", "1ABCDE34", 6},
                      EditCase{"PasteOverEverything", "1234", 0, 4, Edit::Paste, "ff", "FF", 2},
                      EditCase{"WriteOverASelection", "1234", 1, 2, Edit::Write, "56", "56", 2}),
    ::testing::PrintToStringParamName());

}  // namespace
}  // namespace bitvane
