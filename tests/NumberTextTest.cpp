// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "NumberText.h"
#include "support/CaseName.h"

namespace bitvane {
namespace {

using testing::CaseName;

// Checks the conversions between register values and their texts with tables of literal pairs.
// Values are written in three bases and the binary text is read back. The hexadecimal, decimal and
// signed parsers share one row type and one helper, which tries each text alone and again inside
// longer buffers. The last test covers the full stop added to error messages.
const std::string k32Ones(32, '1');
// Bit 31 alone, 2147483648, is the first value above the signed 32-bit range.
const std::string kBit31 = "1" + std::string(31, '0');

struct ToTextCase {
  RegisterValue value;
  std::string bin;
  std::string hex;
  std::string dec;
};

class ToText : public ::testing::TestWithParam<ToTextCase> {};

// Only the binary text is read back here; reading hexadecimal and decimal has its own tables
// below.
TEST_P(ToText, WritesEachBaseWithoutLeadingZeros) {
  const ToTextCase& c = GetParam();
  EXPECT_EQ(Dec2Bin(c.value), c.bin);
  EXPECT_EQ(Dec2Hex(c.value), c.hex);
  EXPECT_EQ(FormatDecimal(c.value), c.dec);
  EXPECT_EQ(Bin2Dec(c.bin), c.value);
}

// Names the row in test names and failure messages.
void PrintTo(const ToTextCase& row, std::ostream* os) { *os << "Hex_" << row.hex; }

// Zero is written as a single "0", not as an empty text. The last two rows would come out negative
// if a value were formatted as signed.
INSTANTIATE_TEST_SUITE_P(Values, ToText,
                         ::testing::Values(ToTextCase{0, "0", "0", "0"}, ToTextCase{5, "101", "5", "5"},
                                           ToTextCase{16, "10000", "10", "16"},
                                           ToTextCase{255, "11111111", "FF", "255"},
                                           ToTextCase{2147483648U, kBit31, "80000000", "2147483648"},
                                           ToTextCase{4294967295U, k32Ones, "FFFFFFFF", "4294967295"}),
                         ::testing::PrintToStringParamName());

struct BinCase {
  std::string text;
  RegisterValue value;
};

class BinText : public ::testing::TestWithParam<BinCase> {};

// Any character other than '1' counts as a zero but still takes a place: "102" is 4 + 0 + 0 = 4
// and "1a1" is 4 + 0 + 1 = 5. Only the last 32 places count, so a one followed by 32 zeros gives
// 0. Empty text gives 0 too.
TEST_P(BinText, CountsOnlyOnesAndAtMost32Places) { EXPECT_EQ(Bin2Dec(GetParam().text), GetParam().value); }

INSTANTIATE_TEST_SUITE_P(Texts, BinText,
                         ::testing::Values(BinCase{"", 0}, BinCase{"102", 4}, BinCase{"1a1", 5},
                                           BinCase{"0001", 1}, BinCase{"1" + k32Ones, 4294967295U},
                                           BinCase{"1" + std::string(32, '0'), 0},
                                           BinCase{"1\xC3\xA9"
                                                   "1",
                                                   5}),  // a two-byte character is one place
                         [](const ::testing::TestParamInfo<BinCase>& row) {
                           // BinCase has no PrintTo of its own, so the name is built from the text
                           // here. Test names must be unique within the suite.
                           return CaseName(row.param.text);
                         });

// The integer parser and its two users: nullopt means EConvertError quoting `quoted`.
struct ParseCase {
  std::string text;
  std::optional<RegisterValue> value;
  // Holds the text as the parser saw it, with any prefix the caller put in front, so "G" read as
  // hexadecimal is quoted as "$G". Unused when a value is expected.
  std::string quoted;
};

// The input is passed apart from the row so that one expectation can be checked against several
// views of the same characters.
void ExpectParseOf(const ParseCase& c, RegisterValue (*parse)(std::string_view), std::string_view input) {
  if (c.value) {
    EXPECT_EQ(parse(input), *c.value) << "input: '" << input << "'";
    return;
  }
  try {
    parse(input);
    // This records a failure without throwing, so the handler below does not run for it. An
    // exception of another type leaves the function and fails the test.
    ADD_FAILURE() << "no error for '" << input << "'";
  } catch (const EConvertError& e) {
    EXPECT_EQ(std::string(e.what()), "'" + c.quoted + "' is not a valid integer value");
  }
}

// The text alone, then the same text as a view into a longer buffer whose
// next bytes would change the result if the parser read past the view's end.
void ExpectParse(const ParseCase& c, RegisterValue (*parse)(std::string_view), std::string_view input) {
  ExpectParseOf(c, parse, input);
  for (const std::string_view after : {" 1", "-1", "$1"}) {
    const std::string buffer = std::string(input) + std::string(after);
    SCOPED_TRACE("followed in memory by '" + std::string(after) + "'");
    // The view ends where the input ends, though the buffer goes on. For "-" followed by "$1" the
    // buffer holds "-$1", which is a valid number, yet the view must still be refused.
    ExpectParseOf(c, parse, std::string_view(buffer).substr(0, input.size()));
  }
}

// Names the row in test names and failure messages.
void PrintTo(const ParseCase& row, std::ostream* os) { *os << CaseName(row.text); }

class HexParse : public ::testing::TestWithParam<ParseCase> {};

// Hex2Dec puts '$' before the text and parses the result, which is why the quoted texts below
// start with it.
TEST_P(HexParse, ReadsDollarPrefixedText) { ExpectParse(GetParam(), Hex2Dec, GetParam().text); }

// The limit is on the value, not on the digits: nine characters are fine in "000000001" but
// "100000000" needs 33 bits. As '$' already stands in front, a space, a sign or a second prefix
// after it is refused, and empty text leaves a bare "$".
INSTANTIATE_TEST_SUITE_P(
    Texts, HexParse,
    ::testing::Values(ParseCase{"ff", 255, ""}, ParseCase{"FF", 255, ""}, ParseCase{"0", 0, ""},
                      ParseCase{"FFFFFFFF", 4294967295U, ""}, ParseCase{"000000001", 1, ""},
                      ParseCase{"80000000", 2147483648U, ""},
                      ParseCase{"100000000", std::nullopt, "$100000000"}, ParseCase{"G", std::nullopt, "$G"},
                      ParseCase{"", std::nullopt, "$"}, ParseCase{" FF", std::nullopt, "$ FF"},
                      ParseCase{"-1", std::nullopt, "$-1"}, ParseCase{"0x1F", std::nullopt, "$0x1F"},
                      ParseCase{"FF ", std::nullopt, "$FF "}, ParseCase{"$1", std::nullopt, "$$1"}),
    ::testing::PrintToStringParamName());

class DecimalParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(DecimalParse, ReadsTheWholeUnsignedRange) { ExpectParse(GetParam(), ParseDecimal, GetParam().text); }

// Leading spaces are skipped, but a tab or a trailing space is refused. One sign may come before
// the prefix, and nothing may stand between sign and digits except that prefix. Negative numbers
// wrap modulo 2^32, so "-1" gives 4294967295 and "-$FFFFFFFF" gives 4294967296 - 4294967295 = 1. A
// negative decimal stops at -2147483648, so "-4294967295" is refused although its hexadecimal form
// is read. A leading zero does not mean octal: "010" is ten.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecimalParse,
    ::testing::Values(ParseCase{"0", 0, ""}, ParseCase{"2147483647", 2147483647U, ""},
                      ParseCase{"2147483648", 2147483648U, ""}, ParseCase{"4294967295", 4294967295U, ""},
                      ParseCase{"+4294967295", 4294967295U, ""}, ParseCase{"0000000002", 2, ""},
                      ParseCase{" 7", 7, ""}, ParseCase{"   +7", 7, ""}, ParseCase{"-1", 4294967295U, ""},
                      ParseCase{"-0", 0, ""}, ParseCase{"-2147483648", 2147483648U, ""},
                      ParseCase{"$FF", 255, ""}, ParseCase{"$a", 10, ""}, ParseCase{"0x10", 16, ""},
                      ParseCase{"0X10", 16, ""}, ParseCase{"x10", 16, ""}, ParseCase{"X10", 16, ""},
                      ParseCase{"-$1", 4294967295U, ""}, ParseCase{"-$FFFFFFFF", 1, ""},
                      ParseCase{"010", 10, ""}, ParseCase{"4294967296", std::nullopt, "4294967296"},
                      ParseCase{"99999999999", std::nullopt, "99999999999"},
                      ParseCase{"-2147483649", std::nullopt, "-2147483649"},
                      ParseCase{"-4294967295", std::nullopt, "-4294967295"}, ParseCase{"", std::nullopt, ""},
                      ParseCase{"   ", std::nullopt, "   "}, ParseCase{"-", std::nullopt, "-"},
                      ParseCase{"+", std::nullopt, "+"}, ParseCase{"$", std::nullopt, "$"},
                      ParseCase{"0x", std::nullopt, "0x"}, ParseCase{"-0x", std::nullopt, "-0x"},
                      ParseCase{"7 ", std::nullopt, "7 "}, ParseCase{"\t7", std::nullopt, "\t7"},
                      ParseCase{"- 7", std::nullopt, "- 7"}, ParseCase{"--7", std::nullopt, "--7"},
                      ParseCase{"+-7", std::nullopt, "+-7"}, ParseCase{"1e3", std::nullopt, "1e3"},
                      ParseCase{"$100000000", std::nullopt, "$100000000"}, ParseCase{"$00000000FF", 255, ""},
                      ParseCase{"0x0x1", std::nullopt, "0x0x1"},
                      ParseCase{"\xD0\xAF", std::nullopt, "\xD0\xAF"}),
    ::testing::PrintToStringParamName());

class SignedParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(SignedParse, KeepsTheSignedDecimalRange) {
  const auto parse = [](std::string_view text) { return ParseInteger(text, DecimalRange::Signed32); };
  // The plus turns the lambda into the plain function pointer that ExpectParse takes; this works
  // only while it captures nothing.
  ExpectParse(GetParam(), +parse, GetParam().text);
}

// The signed limit applies to decimal digits only: "2147483648" is refused, while "$FFFFFFFF"
// still gives all 32 bits. "-2147483648" is in range and comes back as the unsigned value with the
// same bits.
INSTANTIATE_TEST_SUITE_P(Texts, SignedParse,
                         ::testing::Values(ParseCase{"2147483647", 2147483647U, ""},
                                           ParseCase{"2147483648", std::nullopt, "2147483648"},
                                           ParseCase{"-2147483648", 2147483648U, ""},
                                           ParseCase{"$FFFFFFFF", 4294967295U, ""}),
                         ::testing::PrintToStringParamName());

// The rule compares the last character with '.', which is 46 in ASCII: '5' is 53 and gets a stop,
// '!' is 33 and does not. Empty text has no last character and stays empty.
TEST(ErrorText, AddsAFullStopUnlessTheMessageEndsInOneOrBelowIt) {
  EXPECT_EQ(WithFullStop("'$G' is not a valid integer value"), "'$G' is not a valid integer value.");
  EXPECT_EQ(WithFullStop("Done."), "Done.");
  EXPECT_EQ(WithFullStop("Really!"), "Really!");  // '!' sorts before '.'
  EXPECT_EQ(WithFullStop("value 5"), "value 5.");
  EXPECT_EQ(WithFullStop(""), "");
}

}  // namespace
}  // namespace bitvane
