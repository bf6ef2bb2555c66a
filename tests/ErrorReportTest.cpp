// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>

#include "ConvertError.h"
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

// Whatever a handler raises reaches the error sink: a conversion error with
// its message, any other standard exception with what(), anything else as
// "Unexpected error". Here the overflow dialog of ADD fails.
struct HandlerFailureCase {
  const char* name;
  void (*fail)();
  std::string reported;
};

class FailingMessages final : public MessageSink {
 public:
  explicit FailingMessages(void (*fail)()) : fail_(fail) {}
  void ShowMessage(std::string_view /*text*/) override { fail_(); }

 private:
  void (*fail_)();
};

class HandlerFailure : public ::testing::TestWithParam<HandlerFailureCase> {};

TEST_P(HandlerFailure, DuringAnAddOverflowIsReportedInTheErrorSink) {
  MemoryFields fields;
  RecordingSinks sinks;
  FailingMessages messages(GetParam().fail);
  RegisterPanel panel(fields.Pointers(), messages, sinks);
  fields[FieldId::HexF].SelectAll();
  fields[FieldId::HexF].Type("FFFFFFFF");
  fields[FieldId::HexF2].SelectAll();
  fields[FieldId::HexF2].Type("1");
  panel.AddButClick(false);
  EXPECT_EQ(sinks.errors, std::vector<std::string>{GetParam().reported});
  EXPECT_EQ(fields[FieldId::HexFRes].Text(), "0");
}

// Names the row in test names and failure messages.
void PrintTo(const HandlerFailureCase& row, std::ostream* os) { *os << row.name; }

INSTANTIATE_TEST_SUITE_P(
    Failures, HandlerFailure,
    ::testing::Values(HandlerFailureCase{"ConversionError", [] { throw EConvertError("$Q"); },
                                         "'$Q' is not a valid integer value"},
                      HandlerFailureCase{"StandardException", [] { throw std::runtime_error("no dialog"); },
                                         "no dialog"},
                      HandlerFailureCase{"NonStandardValue", [] { throw 42; }, "Unexpected error"}),
    ::testing::PrintToStringParamName());

}  // namespace
}  // namespace bitvane::testing
