// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace bitvane
