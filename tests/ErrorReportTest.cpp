// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "PanelFixture.h"

namespace bitvane::testing {
namespace {

// A pasted text may hold a NUL byte; the error dialog still quotes all of it.
TEST(ErrorReport, QuotesAPastedTextWithANulByteWhole) {
  Panel p;
  const std::string clip("7\0x", 3);
  p[FieldId::DecF].SelectAll();
  p[FieldId::DecF].Paste(clip);
  EXPECT_EQ(p.sinks().errors, std::vector<std::string>{"'" + clip + "' is not a valid integer value"});
  EXPECT_EQ(p.Texts(Register::Reg1), (Texts{"0", clip, "0"}));
}

}  // namespace
}  // namespace bitvane::testing
