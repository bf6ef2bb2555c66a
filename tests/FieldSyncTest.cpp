// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "PanelFixture.h"
#include "support/CaseName.h"

namespace bitvane::testing {
namespace {

// Drives a RegisterPanel through in-memory fields and checks that the three fields of a register
// agree after each kind of edit: typing, Backspace, Delete, cut, paste and writes by the panel.
// Expected texts are in the order BIN, DEC, HEX. Beside the texts the tests watch the source
// marker, which shows whether a conversion is still waiting, and the list of reported errors.
// Tables of rows cover the filters, the number ranges and the accepted notations, and single tests
// cover nested updates and the order of resets.
const std::string k32Ones(32, '1');

// GoogleTest builds a new fixture object for each test and each table row, so every one starts
// with fresh fields, a fresh marker and an empty error list.
class FieldSync : public ::testing::Test {
 protected:
  Panel p;
  MemoryEditField& F(FieldId id) { return p[id]; }
  std::vector<std::string>& errors() { return p.sinks().errors; }
};

TEST_F(FieldSync, StartsAtZeroWithTheBinMarkerOfReg1Pending) {
  for (const FieldSpec& spec : kFieldTable) EXPECT_EQ(F(spec.id).Text(), "0") << spec.name;
  // The marker is pending from the start, so the first change that does not set its own marker
  // converts from BinF.
  EXPECT_EQ(p.panel().Marker(), (SourceMarker{Base::Bin, source_field::kBinF}));
}

// The expected text of the typed field is what the user sees there, not a normalised number:
// "000101" keeps its zeros, while "ff" turns into "FF" because HEX fields use upper case.
struct TypingCase {
  FieldId field;
  std::string keys;
  Texts expected;  // BIN, DEC, HEX of the field's register
};

class Typing : public FieldSync, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, OverTheWholeTextBringsTheOtherTwoFieldsIntoStep) {
  const TypingCase& c = GetParam();
  const Register reg = SpecOf(c.field).reg;
  // Only the two input registers take part; the result register is checked separately below.
  const Register other = reg == Register::Reg1 ? Register::Reg2 : Register::Reg1;
  p.TypeOver(c.field, c.keys);
  EXPECT_EQ(p.Texts(reg), c.expected);
  EXPECT_EQ(p.Texts(other), (Texts{"0", "0", "0"}));
  EXPECT_EQ(p.Texts(Register::Res), (Texts{"0", "0", "0"}));
  // The last key has to change the text for this to hold. In the row "010" the first 0 replaces a
  // selected "0", sends no notice and leaves the marker pending until the 1 arrives.
  EXPECT_EQ(p.panel().Marker().SourceBase, Base::None);
  EXPECT_TRUE(errors().empty());
}

// Names the row in test names and failure messages.
void PrintTo(const TypingCase& row, std::ostream* os) {
  *os << CaseName(row.field) << '_' << CaseName(row.keys);
}

// The DEC rows 2147483648 and 4294967295 lie above the signed range and pass only with the
// unsigned limit. A leading zero does not mean octal, so "010" is ten and gives 1010 and A.
INSTANTIATE_TEST_SUITE_P(
    EachBase, Typing,
    ::testing::Values(
        TypingCase{FieldId::BinF, "101", {"101", "5", "5"}},
        TypingCase{FieldId::BinF, "000101", {"000101", "5", "5"}},
        TypingCase{FieldId::HexF, "FFFFFFFF", {k32Ones, "4294967295", "FFFFFFFF"}},
        TypingCase{FieldId::HexF, "ff", {"11111111", "255", "FF"}},
        TypingCase{FieldId::HexF, "A", {"1010", "10", "A"}},
        // The ends of the filter's three ranges: '0' '9', 'a' 'f' (and 'A' 'F' above).
        TypingCase{FieldId::HexF, "09af", {"100110101111", "2479", "09AF"}},
        TypingCase{FieldId::DecF, "4294967295", {k32Ones, "4294967295", "FFFFFFFF"}},
        TypingCase{FieldId::DecF, "2147483648", {"1" + std::string(31, '0'), "2147483648", "80000000"}},
        TypingCase{FieldId::DecF, "010", {"1010", "010", "A"}},
        TypingCase{FieldId::BinF2, "11", {"11", "3", "3"}},
        TypingCase{FieldId::HexF2, "15", {"10101", "21", "15"}},
        TypingCase{FieldId::DecF2, "65535", {std::string(16, '1'), "65535", "FFFF"}}),
    ::testing::PrintToStringParamName());

TEST_F(FieldSync, EachKeyShowsTheValueTypedSoFar) {
  // The selection makes the first 1 replace the initial "0"; later keys are appended, because the
  // panel does not rewrite the source field and so leaves its caret alone.
  F(FieldId::BinF).SelectAll();
  const std::pair<char, Texts> steps[] = {
      {'1', {"1", "1", "1"}}, {'0', {"10", "2", "2"}}, {'1', {"101", "5", "5"}}};
  for (const auto& [key, expected] : steps) {
    F(FieldId::BinF).Type(key);
    EXPECT_EQ(p.Texts(Register::Reg1), expected);
  }
}

struct RejectedKeyCase {
  FieldId field;
  char key;
  // The whole pair the key must leave behind, since a dropped key still names its field as the
  // next source.
  SourceMarker marker;
};

class RejectedKey : public FieldSync, public ::testing::WithParamInterface<RejectedKeyCase> {};

TEST_P(RejectedKey, InsertsNothingButMarksTheFieldsPair) {
  const RejectedKeyCase& c = GetParam();
  // Two different nonzero values make a stray conversion, reset or deletion visible in either
  // register.
  p.TypeOver(FieldId::HexF, "1");
  p.TypeOver(FieldId::HexF2, "2");
  const Texts reg1 = p.Texts(Register::Reg1);
  const Texts reg2 = p.Texts(Register::Reg2);
  F(c.field).Type(c.key);
  // Without a change of text no UpdateField runs, so the marker is still pending here.
  EXPECT_EQ(p.panel().Marker(), c.marker);
  EXPECT_EQ(p.Texts(Register::Reg1), reg1);
  EXPECT_EQ(p.Texts(Register::Reg2), reg2);
  EXPECT_EQ(p.Texts(Register::Res), (Texts{"0", "0", "0"}));
}

// Control characters as a keyboard delivers them: Ctrl with a letter gives the letter's place in
// the alphabet, so C is 3 and V is 22. Typed this way they are dropped; the clipboard commands are
// methods of their own.
constexpr char kCtrlC = 3, kCtrlV = 22, kCtrlX = 24, kCtrlZ = 26, kEnter = 13, kEscape = 27;

// Names the row in test names and failure messages.
void PrintTo(const RejectedKeyCase& row, std::ostream* os) {
  *os << CaseName(row.field) << '_' << CaseName(std::string_view(&row.key, 1));
}

// The keys in the last three rows pass their filters and are stopped by the read-only check after
// it, which shows that the filter runs first. The other rows are dropped by the filter itself.
INSTANTIATE_TEST_SUITE_P(
    FiltersAndReadOnlyFields, RejectedKey,
    ::testing::Values(RejectedKeyCase{FieldId::BinF, '2', {Base::Bin, source_field::kBinF}},
                      RejectedKeyCase{FieldId::BinF2, 'a', {Base::Bin, source_field::kBinF2}},
                      RejectedKeyCase{FieldId::DecF, 'a', {Base::Dec, source_field::kDecF}},
                      RejectedKeyCase{FieldId::DecF2, ' ', {Base::Dec, source_field::kDecF2}},
                      // The neighbours of the HEX filter's ranges: '/' ':', '@' 'G', '`' 'g'.
                      RejectedKeyCase{FieldId::HexF, '/', {Base::Hex, source_field::kHexF}},
                      RejectedKeyCase{FieldId::HexF, ':', {Base::Hex, source_field::kHexF}},
                      RejectedKeyCase{FieldId::HexF2, '@', {Base::Hex, source_field::kHexF2}},
                      RejectedKeyCase{FieldId::HexF2, 'G', {Base::Hex, source_field::kHexF2}},
                      RejectedKeyCase{FieldId::HexF, '`', {Base::Hex, source_field::kHexF}},
                      RejectedKeyCase{FieldId::HexF, 'g', {Base::Hex, source_field::kHexF}},
                      RejectedKeyCase{FieldId::HexF, kEnter, {Base::Hex, source_field::kHexF}},
                      RejectedKeyCase{FieldId::HexF, kEscape, {Base::Hex, source_field::kHexF}},
                      RejectedKeyCase{FieldId::HexF2, kCtrlC, {Base::Hex, source_field::kHexF2}},
                      RejectedKeyCase{FieldId::DecF, kCtrlV, {Base::Dec, source_field::kDecF}},
                      RejectedKeyCase{FieldId::BinF, kCtrlX, {Base::Bin, source_field::kBinF}},
                      RejectedKeyCase{FieldId::HexF2, kCtrlZ, {Base::Hex, source_field::kHexF2}},
                      RejectedKeyCase{FieldId::HexF, '\xD0', {Base::Hex, source_field::kHexF}},
                      // Bytes above 127: negative as a signed char, above 'z' as an
                      // unsigned one (0xB1's low seven bits are '1').
                      RejectedKeyCase{FieldId::BinF, '\xB1', {Base::Bin, source_field::kBinF}},
                      RejectedKeyCase{FieldId::DecF2, '\x80', {Base::Dec, source_field::kDecF2}},
                      RejectedKeyCase{FieldId::HexF2, '\xFF', {Base::Hex, source_field::kHexF2}},
                      // Result fields are read-only and run the Reg 2 filters.
                      RejectedKeyCase{FieldId::BinFRes, '1', {Base::Bin, source_field::kBinF2}},
                      RejectedKeyCase{FieldId::HexFRes, 'A', {Base::Hex, source_field::kHexF2}},
                      RejectedKeyCase{FieldId::DecFRes, '\b', {Base::Dec, source_field::kDecF2}}),
    ::testing::PrintToStringParamName());

TEST_F(FieldSync, AKeyBeyondTheMaximumLengthIsRefusedAndLeavesTheMarkerPending) {
  p.TypeOver(FieldId::HexF, "12345678");
  // The key passes the filter and marks HexF, but with eight characters and no selection there is
  // no room, so the edit ends before any notice.
  F(FieldId::HexF).Type('9');
  EXPECT_EQ(p.Texts(Register::Reg1), (Texts{"10010001101000101011001111000", "305419896", "12345678"}));
  EXPECT_EQ(p.panel().Marker(), (SourceMarker{Base::Hex, source_field::kHexF}));
}

// Each test runs once for every editable field, so the emptied field is in turn the first, second
// and last one the reset writes.
class Emptying : public FieldSync, public ::testing::WithParamInterface<FieldId> {};

TEST_P(Emptying, WithBackspaceResetsTheRegisterToZero) {
  const Register reg = SpecOf(GetParam()).reg;
  // Gives the register 101010, 42 and 2A, so that each of its fields has something to lose.
  p.TypeOver(FieldsOf(reg).hex, "2A");
  F(GetParam()).SelectAll();
  F(GetParam()).Type('\b');
  EXPECT_EQ(p.Texts(reg), (Texts{"0", "0", "0"}));
  // Once the reset has filled the last empty field, its nested update converts from the marked
  // field, now "0", and uses up the marker.
  EXPECT_FALSE(p.panel().Marker().Pending());
  EXPECT_TRUE(errors().empty());
}

TEST_P(Emptying, WithDeleteResetsTheRegisterToZero) {
  const Register reg = SpecOf(GetParam()).reg;
  p.TypeOver(FieldsOf(reg).dec, "7");
  F(GetParam()).SelectAll();
  // Delete passes no key filter, so the marker has to come from the user's change notice.
  F(GetParam()).PressDelete();
  EXPECT_EQ(p.Texts(reg), (Texts{"0", "0", "0"}));
  EXPECT_FALSE(p.panel().Marker().Pending());
}

TEST_P(Emptying, AfterAStaleMarkerStillEndsInStep) {
  const Register reg = SpecOf(GetParam()).reg;
  p.TypeOver(FieldsOf(reg).bin, "1");
  F(FieldsOf(reg).dec).Type('x');  // leaves the DEC marker of the register pending
  F(GetParam()).SelectAll();
  // This edit must replace the stale DEC marker. Otherwise, with BIN emptied, the nested update
  // would convert the old DEC "1" back into BIN, and the later resets of DEC and HEX would leave
  // that 1 standing.
  F(GetParam()).PressDelete();
  EXPECT_EQ(p.Texts(reg), (Texts{"0", "0", "0"}));
}

// The result fields are left out because they are read-only and cannot be emptied by a user.
INSTANTIATE_TEST_SUITE_P(EditableFields, Emptying,
                         ::testing::Values(FieldId::BinF, FieldId::DecF, FieldId::HexF, FieldId::BinF2,
                                           FieldId::DecF2, FieldId::HexF2),
                         [](const ::testing::TestParamInfo<FieldId>& row) { return CaseName(row.param); });

TEST_F(FieldSync, BackspaceWithNothingToDeleteChangesNothing) {
  // The caret starts behind the "0", where Backspace would delete it; at position 0 the key only
  // marks DecF.
  F(FieldId::DecF).SetCaret(0);
  F(FieldId::DecF).Type('\b');
  EXPECT_EQ(p.Texts(Register::Reg1), (Texts{"0", "0", "0"}));
  EXPECT_EQ(p.panel().Marker(), (SourceMarker{Base::Dec, source_field::kDecF}));
}

// Any edit the user makes converts from the edited field, whichever key or
// command made it.
TEST_F(FieldSync, DeleteConvertsFromTheEditedField) {
  p.TypeOver(FieldId::HexF2, "15");
  // Delete removes the character after the caret, so "15" becomes "1". No marker is pending after
  // the typing, and the edit itself has to set one.
  F(FieldId::HexF2).SetCaret(1);
  F(FieldId::HexF2).PressDelete();
  EXPECT_EQ(p.Texts(Register::Reg2), (Texts{"1", "1", "1"}));
}

TEST_F(FieldSync, CutConvertsFromTheEditedField) {
  p.TypeOver(FieldId::DecF, "255");
  // Start 1 and length 2 cover "55", which leaves "2" to convert.
  F(FieldId::DecF).Select(1, 2);
  EXPECT_EQ(F(FieldId::DecF).Cut(), "55");
  EXPECT_EQ(p.Texts(Register::Reg1), (Texts{"10", "2", "2"}));
}

TEST_F(FieldSync, PasteAtStartUpKeepsThePastedValue) {
  F(FieldId::HexF).SelectAll();
  // The marker pending at start names BinF. If the paste did not mark HexF, the conversion would
  // read BIN "0" and overwrite the 1F.
  F(FieldId::HexF).Paste("1F");
  EXPECT_EQ(p.Texts(Register::Reg1), (Texts{"11111", "31", "1F"}));
}

struct PasteCase {
  FieldId field;
  std::string clip;
  // The pasted field's own entry is the text after cutting to the maximum length and after
  // upper-casing.
  Texts expected;
};

class Paste : public FieldSync, public ::testing::WithParamInterface<PasteCase> {};

TEST_P(Paste, OverTheWholeTextConvertsWhatTheFieldKeeps) {
  const PasteCase& c = GetParam();
  p.TypeOver(FieldId::BinF2, "1");  // leaves another register's marker behind
  F(c.field).SelectAll();
  // A paste goes around the key filter, so signs, blanks, prefixes and stray letters reach the
  // conversion.
  F(c.field).Paste(c.clip);
  EXPECT_EQ(p.Texts(SpecOf(c.field).reg), c.expected);
  EXPECT_TRUE(errors().empty());
}

// Names the row in test names and failure messages.
void PrintTo(const PasteCase& row, std::ostream* os) {
  *os << CaseName(row.field) << '_' << CaseName(row.clip);
}

// DEC fields accept what the integer parser accepts: "$FF" is 255, "0x10" is 16, and "-1" becomes
// the pattern FFFFFFFF. In BIN the x of "1x1" counts as a zero digit, so the value is 5. HEX keeps
// the first eight of eleven characters.
INSTANTIATE_TEST_SUITE_P(ValidTexts, Paste,
                         ::testing::Values(PasteCase{FieldId::HexF, "00ff", {"11111111", "255", "00FF"}},
                                           PasteCase{
                                               FieldId::HexF,
                                               "123456789AB",
                                               {"10010001101000101011001111000", "305419896", "12345678"}},
                                           PasteCase{FieldId::DecF, "$FF", {"11111111", "$FF", "FF"}},
                                           PasteCase{FieldId::DecF, "-1", {k32Ones, "-1", "FFFFFFFF"}},
                                           PasteCase{FieldId::DecF, " 7", {"111", " 7", "7"}},
                                           PasteCase{FieldId::BinF, "1x1", {"1x1", "5", "5"}},
                                           PasteCase{FieldId::DecF2, "0x10", {"10000", "0x10", "10"}},
                                           PasteCase{FieldId::HexF2, "abc", {"101010111100", "2748", "ABC"}}),
                         ::testing::PrintToStringParamName());

struct BadPasteCase {
  FieldId field;
  std::string clip;
  // The message quotes the text given to the parser, so for a HEX field it includes the "$" put in
  // front.
  std::string error;
};

class BadPaste : public FieldSync, public ::testing::WithParamInterface<BadPasteCase> {};

TEST_P(BadPaste, ShowsOneErrorAndLeavesTheOtherFieldsAlone) {
  const BadPasteCase& c = GetParam();
  const Register reg = SpecOf(c.field).reg;
  // Fills the register with nonzero values, so that a reset or a partial conversion would show up
  // as "0" below.
  p.TypeOver(FieldsOf(reg).hex, "2A");
  F(c.field).SelectAll();
  F(c.field).Paste(c.clip);
  // Stops the test when the list is empty, because the next line reads its first element.
  ASSERT_EQ(errors().size(), 1U);
  EXPECT_EQ(errors()[0], c.error);
  const RegisterFields f = FieldsOf(reg);
  for (const FieldId other : {f.bin, f.dec, f.hex}) {
    if (other != c.field) {
      EXPECT_NE(F(other).Text(), "0");
    }
  }
  // The marker is cleared before parsing, so it does not stay pending after the failure.
  EXPECT_EQ(p.panel().Marker().SourceBase, Base::None);
}

// Names the row in test names and failure messages.
void PrintTo(const BadPasteCase& row, std::ostream* os) {
  *os << CaseName(row.field) << '_' << CaseName(row.clip);
}

// Behind the "$" neither a sign nor a blank is accepted. In DEC only leading blanks are skipped,
// so a trailing blank and a tab both fail, and 4294967296 is one above the largest value.
INSTANTIATE_TEST_SUITE_P(
    InvalidTexts, BadPaste,
    ::testing::Values(BadPasteCase{FieldId::HexF, "xyz", "'$XYZ' is not a valid integer value"},
                      BadPasteCase{FieldId::HexF2, "-1", "'$-1' is not a valid integer value"},
                      BadPasteCase{FieldId::HexF, " 7", "'$ 7' is not a valid integer value"},
                      BadPasteCase{FieldId::DecF, "7 ", "'7 ' is not a valid integer value"},
                      BadPasteCase{FieldId::DecF, "\t7", "'\t7' is not a valid integer value"},
                      BadPasteCase{FieldId::DecF2, "4294967296",
                                   "'4294967296' is not a valid integer value"}),
    ::testing::PrintToStringParamName());

TEST_F(FieldSync, TypingPastTheRegisterRangeIsRefusedByOneErrorAndTheValueSoFarStays) {
  p.TypeOver(FieldId::DecF, "429496729");
  const Texts soFar = p.Texts(Register::Reg1);
  EXPECT_EQ(soFar[2], "19999999");
  // Nine digits leave room for one more, so the key is accepted by length and only the conversion
  // fails: 4294967296 exceeds the range by one.
  F(FieldId::DecF).Type('6');
  ASSERT_EQ(errors().size(), 1U);
  EXPECT_EQ(errors()[0], "'4294967296' is not a valid integer value");
  // DEC keeps the text as typed, while BIN and HEX still show 429496729.
  EXPECT_EQ(p.Texts(Register::Reg1), (Texts{soFar[0], "4294967296", soFar[2]}));
  // Backspace takes the refused digit away and the register is in step again.
  F(FieldId::DecF).Type('\b');
  // Backspace is a new edit that marks DecF again, so 429496729 is converted without a further
  // error.
  EXPECT_EQ(p.Texts(Register::Reg1), soFar);
  EXPECT_EQ(errors().size(), 1U);
}

// A change raised by the panel's own write converts from whatever marker is
// pending; a failure there is reported inside that write, once, and the
// outer run goes on with its resets.
TEST_F(FieldSync, ANestedConversionErrorIsReportedOnceAndTheOuterRunGoesOn) {
  p.TypeOver(FieldId::DecF, "4294967296");
  ASSERT_EQ(errors().size(), 1U);
  F(FieldId::DecF).Type('x');  // DEC marker of Reg 1 pending
  // The outer run finds BIN empty and writes "0". That write starts a nested run, which converts
  // from the marked DEC text and fails; its error is reported there, and the outer run then writes
  // "0" to DEC and HEX.
  F(FieldId::BinF).Write("");
  ASSERT_EQ(errors().size(), 2U);
  EXPECT_EQ(errors()[1], "'4294967296' is not a valid integer value");
  EXPECT_EQ(p.Texts(Register::Reg1), (Texts{"0", "0", "0"}));
  EXPECT_FALSE(p.panel().Marker().Pending());
}

TEST_F(FieldSync, PanelWritesNeverSetTheMarker) {
  p.TypeOver(FieldId::HexF, "5");
  F(FieldId::HexF2).Write("7");
  EXPECT_FALSE(p.panel().Marker().Pending());
  // With no marker pending the write is not spread, so BIN and DEC keep their "0" beside the 7.
  EXPECT_EQ(p.Texts(Register::Reg2), (Texts{"0", "0", "7"}));
}

TEST_F(FieldSync, ResultFieldsAreNeverResetWhenEmpty) {
  F(FieldId::HexFRes).Write("");
  p.TypeOver(FieldId::HexF, "1");
  // UpdateField looks for empty fields in Reg 1 and Reg 2 only, so typing in HexF does not refill
  // this one.
  EXPECT_EQ(F(FieldId::HexFRes).Text(), "");
}

TEST_F(FieldSync, AnEmptiedFieldOfTheOtherRegisterIsResetBeforeConverting) {
  F(FieldId::DecF2).Write("");
  // The reset happens inside the Write call, through its change notice, before any key is typed.
  EXPECT_EQ(p.Texts(Register::Reg2), (Texts{"0", "0", "0"}));
  p.TypeOver(FieldId::HexF, "C");
  // With Reg 2 complete again the typed digit is converted as usual: C is 12, or 1100.
  EXPECT_EQ(p.Texts(Register::Reg1), (Texts{"1100", "12", "C"}));
}

}  // namespace
}  // namespace bitvane::testing
