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

// One edit of a HEX field (eight characters at most, upper case) from a
// given text and selection: the text after it, where the caret lands, and no
// selection left behind.
enum class Edit { Type, Delete, Paste };

struct EditCase {
  const char* name;
  std::string text;
  std::size_t selStart, selLength;
  Edit edit;
  std::string input;  // the keys typed ('\b' is Backspace) or the text pasted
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
                      EditCase{"PasteOverEverything", "1234", 0, 4, Edit::Paste, "ff", "FF", 2}),
    ::testing::PrintToStringParamName());

}  // namespace
}  // namespace bitvane
