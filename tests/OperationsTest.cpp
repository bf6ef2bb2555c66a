// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "PanelFixture.h"
#include "support/CaseName.h"

namespace bitvane::testing {
namespace {

// Runs the panel's arithmetic and shift operations and compares the texts of all three registers
// with the expected ones. Tests type operands into the HEX fields, call an operation, then read
// back the registers along with the refusal messages and conversion errors collected in the sinks.
// Checking the registers that should stay unchanged matters as much as checking the result. Later
// tests first leave a stray key or an unreadable operand behind, to show that earlier input does
// not misdirect an operation.
class Operations : public ::testing::Test {
 protected:
  // Only HEX is typed; the panel fills in BIN and DEC. Reg 2 is typed last, so any state the panel
  // keeps about the latest key comes from HexF2.
  void SetRegisters(std::string_view hex1, std::string_view hex2) {
    p.TypeOver(FieldId::HexF, hex1);
    p.TypeOver(FieldId::HexF2, hex2);
  }
  // The three texts of a register whose fields agree, in the order BIN, DEC, HEX. Tests that read
  // index 2 look at HEX.
  static Texts InStep(RegisterValue v) { return {Dec2Bin(v), FormatDecimal(v), Dec2Hex(v)}; }

  // The framework builds a new fixture for each test, so no register or message carries over from
  // one to the next.
  Panel p;
};

struct TwoOperandCase {
  TwoOperandOp op;
  std::string a, b;
  std::optional<RegisterValue> result;  // nullopt: refused with `message`
  std::string_view message;
};

std::string OpName(TwoOperandOp op) {
  switch (op) {
    case TwoOperandOp::Add: return "Add";
    case TwoOperandOp::Sub: return "Sub";
    case TwoOperandOp::Or: return "Or";
    case TwoOperandOp::And: return "And";
    case TwoOperandOp::Xor: return "Xor";
  }
  // Reached only for a value outside the enumerators. With no default label, a compiler can warn
  // when a new operation has no name here.
  return "Unknown";
}

std::string OpName(ShiftOp op) {
  switch (op) {
    case ShiftOp::Shl: return "Shl";
    case ShiftOp::Shr: return "Shr";
    case ShiftOp::Rol: return "Rol";
    case ShiftOp::Ror: return "Ror";
  }
  return "Unknown";
}

// Operations already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class TwoOperand : public Operations, public ::testing::WithParamInterface<TwoOperandCase> {};

TEST_P(TwoOperand, WritesTheResultRegisterOnly) {
  const TwoOperandCase& c = GetParam();
  SetRegisters(c.a, c.b);
  const Texts reg1 = p.Texts(Register::Reg1);
  const Texts reg2 = p.Texts(Register::Reg2);
  const SourceMarker marker = p.panel().Marker();
  // False keeps the result out of Reg 1, so both operands must read the same afterwards. The
  // return value tells a completed operation from a refused one.
  EXPECT_EQ(p.panel().RunTwoOperand(c.op, false), c.result.has_value());
  EXPECT_EQ(p.Texts(Register::Reg1), reg1);
  EXPECT_EQ(p.Texts(Register::Reg2), reg2);
  if (c.result) {
    EXPECT_EQ(p.Texts(Register::Res), InStep(*c.result));
    EXPECT_TRUE(p.sinks().messages.empty());
  } else {
    // Nothing has been written to the result register yet, so a refusal must leave its starting
    // zeros.
    EXPECT_EQ(p.Texts(Register::Res), (Texts{"0", "0", "0"}));
    EXPECT_EQ(p.sinks().messages, std::vector<std::string>{std::string(c.message)});
    EXPECT_EQ(p.panel().Marker(), marker);
  }
  EXPECT_TRUE(p.sinks().errors.empty());
}

// Names the row in test names and failure messages.
void PrintTo(const TwoOperandCase& row, std::ostream* os) { *os << CaseName({OpName(row.op), row.a, row.b}); }

// The limits are met from both sides: FFFFFFFE + 1 just fits, while FFFFFFFF + 1 is 2^32 and is
// refused. 80000000 + 80000000 would wrap to 0, yet 0 + 0 is a proper zero, so a zero result alone
// must not count as overflow. Likewise 7 - 7 is accepted and 5 - 7 refused.
INSTANTIATE_TEST_SUITE_P(
    Table, TwoOperand,
    ::testing::Values(TwoOperandCase{TwoOperandOp::Add, "FFFFFFFE", "1", 0xFFFFFFFFU, {}},
                      TwoOperandCase{TwoOperandOp::Add, "FFFFFFFF", "1", std::nullopt, kOverflowMessage},
                      TwoOperandCase{TwoOperandOp::Add, "80000000", "80000000", std::nullopt,
                                     kOverflowMessage},
                      TwoOperandCase{TwoOperandOp::Add, "0", "0", 0U, {}},
                      TwoOperandCase{TwoOperandOp::Sub, "5", "7", std::nullopt, kNegativeMessage},
                      TwoOperandCase{TwoOperandOp::Sub, "7", "7", 0U, {}},
                      TwoOperandCase{TwoOperandOp::Sub, "FFFFFFFF", "1", 0xFFFFFFFEU, {}},
                      TwoOperandCase{TwoOperandOp::And, "F0F0", "FF00", 0xF000U, {}},
                      TwoOperandCase{TwoOperandOp::Or, "F0F0", "FF00", 0xFFF0U, {}},
                      TwoOperandCase{TwoOperandOp::Xor, "F0F0", "FF00", 0xFF0U, {}},
                      TwoOperandCase{TwoOperandOp::Xor, "FFFFFFFF", "FFFFFFFF", 0U, {}}),
    ::testing::PrintToStringParamName());

// The order is the reverse of the usual carriage return and line feed, so tidying the line ends in
// either constant breaks this test.
TEST_F(Operations, RefusalTextsJoinTheirTwoLinesWithLineFeedThenCarriageReturn) {
  EXPECT_EQ(kOverflowMessage, "Ошибка: переполнение разрядов!!!\n\rСлишком большие числа!!!");
  EXPECT_EQ(kNegativeMessage, "Ошибка: переполнение разрядов!!!\n\rОтрицательный результат!!!");
}

// True also stores the result in Reg 1, which becomes the first operand of the next click: 1 + 2 =
// 3, then 3 + 2 = 5. XOR with 2 gives 7, and a second XOR with 2 brings back 5.
TEST_F(Operations, CheckRegAccumulatesInReg1AndLeavesReg2) {
  SetRegisters("1", "2");
  p.panel().AddButClick(true);
  EXPECT_EQ(p.Texts(Register::Reg1), (Texts{"11", "3", "3"}));
  EXPECT_EQ(p.Texts(Register::Res), (Texts{"11", "3", "3"}));
  EXPECT_EQ(p.Texts(Register::Reg2), (Texts{"10", "2", "2"}));
  p.panel().AddButClick(true);
  EXPECT_EQ(p.Texts(Register::Reg1), InStep(5));
  p.panel().XorButClick(true);
  p.panel().XorButClick(true);
  EXPECT_EQ(p.Texts(Register::Reg1), InStep(5));
  EXPECT_EQ(p.Texts(Register::Reg2), InStep(2));
}

struct ShiftCase {
  Register reg;
  ShiftOp op;
  RegisterValue before, after;
};

class Shift : public Operations, public ::testing::WithParamInterface<ShiftCase> {};

// The other register holds ABC rather than zero, so a write that strays into it would show. The
// result register must stay at 0, because a shift writes back to its own operand.
TEST_P(Shift, ChangesOnlyItsOwnRegister) {
  const ShiftCase& c = GetParam();
  const Register other = c.reg == Register::Reg1 ? Register::Reg2 : Register::Reg1;
  p.TypeOver(FieldsOf(other).hex, "ABC");
  p.TypeOver(FieldsOf(c.reg).hex, Dec2Hex(c.before));
  EXPECT_TRUE(p.panel().RunShift(c.reg, c.op));
  EXPECT_EQ(p.Texts(c.reg), InStep(c.after));
  EXPECT_EQ(p.Texts(other), InStep(0xABC));
  EXPECT_EQ(p.Texts(Register::Res), InStep(0));
}

constexpr RegisterValue kBit31 = 0x80000000U;

// Names the row in test names and failure messages.
void PrintTo(const ShiftCase& row, std::ostream* os) {
  *os << CaseName({row.reg == Register::Reg1 ? "Reg1" : "Reg2", OpName(row.op), Dec2Hex(row.before)});
}

// Each operation moves by one place. Shifts drop the bit that leaves, so 80000000 shifted left is
// 0; rotations bring it in at the other end, so the same value rotated left is 1. Shifting
// FFFFFFFF right gives 7FFFFFFF, which shows that the top is filled with zero and not with a copy
// of bit 31.
INSTANTIATE_TEST_SUITE_P(Table, Shift,
                         ::testing::Values(ShiftCase{Register::Reg1, ShiftOp::Shl, kBit31, 0},
                                           ShiftCase{Register::Reg1, ShiftOp::Shl, 5, 10},
                                           ShiftCase{Register::Reg1, ShiftOp::Shr, 1, 0},
                                           ShiftCase{Register::Reg1, ShiftOp::Shr, 0xFFFFFFFFU, 0x7FFFFFFFU},
                                           ShiftCase{Register::Reg1, ShiftOp::Rol, kBit31, 1},
                                           ShiftCase{Register::Reg1, ShiftOp::Rol, 0x40000001U, 0x80000002U},
                                           ShiftCase{Register::Reg1, ShiftOp::Ror, 1, kBit31},
                                           ShiftCase{Register::Reg1, ShiftOp::Ror, 6, 3},
                                           ShiftCase{Register::Reg2, ShiftOp::Shl, 0xC0000000U, kBit31},
                                           ShiftCase{Register::Reg2, ShiftOp::Shr, 0xFFFFFFFFU, 0x7FFFFFFFU},
                                           ShiftCase{Register::Reg2, ShiftOp::Rol, 0xFFFFFFFFU, 0xFFFFFFFFU},
                                           ShiftCase{Register::Reg2, ShiftOp::Ror, 3, 0x80000001U}),
                         ::testing::PrintToStringParamName());

// In hexadecimal, Reg 1 goes 6, C, 18, C, 6 and Reg 2 goes 3, 1, 2, 1, 2. The bit shifted out of 3
// is lost, so Reg 2 ends at 2. The last three results follow from 6 and 2: 6 - 2 = 4, 6 OR 2 = 6,
// 6 AND 2 = 2. Passing false keeps Reg 1 at 6 throughout.
TEST_F(Operations, NamedHandlersRunTheirOperation) {
  SetRegisters("6", "3");
  p.panel().SHLButClick();
  p.panel().Shr2ButClick();
  EXPECT_EQ(p.Texts(Register::Reg1)[2], "C");
  EXPECT_EQ(p.Texts(Register::Reg2)[2], "1");
  p.panel().RolButClick();
  p.panel().Rol2ButClick();
  p.panel().RorButClick();
  p.panel().Ror2ButClick();
  p.panel().SHRButClick();
  p.panel().Shl2ButClick();
  EXPECT_EQ(p.Texts(Register::Reg1)[2], "6");
  EXPECT_EQ(p.Texts(Register::Reg2)[2], "2");
  p.panel().SubButClick(false);
  EXPECT_EQ(p.Texts(Register::Res)[2], "4");
  p.panel().OrButClick(false);
  EXPECT_EQ(p.Texts(Register::Res)[2], "6");
  p.panel().AndButClick(false);
  EXPECT_EQ(p.Texts(Register::Res)[2], "2");
}

// A key that passed a filter without changing its field leaves its marker
// pending; the operation's own writes must still spread the written value.
struct StaleMarkerCase {
  FieldId keyField;
  char key;
};

class StaleMarker : public Operations, public ::testing::WithParamInterface<StaleMarkerCase> {};

TEST_P(StaleMarker, DoesNotRedirectAShift) {
  SetRegisters("1", "7");
  // The key comes after both registers are set and just before the operation, so no later typing
  // can replace the marker it leaves.
  p[GetParam().keyField].Type(GetParam().key);
  p.panel().SHLButClick();
  EXPECT_EQ(p.Texts(Register::Reg1), InStep(2));
  EXPECT_EQ(p.Texts(Register::Reg2), InStep(7));
}

TEST_P(StaleMarker, DoesNotRedirectATwoOperandResult) {
  SetRegisters("1", "7");
  p[GetParam().keyField].Type(GetParam().key);
  // With true the sum 1 + 7 = 8 goes to two registers, so both writes have to spread to their own
  // three fields despite the stale marker.
  p.panel().AddButClick(true);
  EXPECT_EQ(p.Texts(Register::Reg1), InStep(8));
  EXPECT_EQ(p.Texts(Register::Reg2), InStep(7));
  EXPECT_EQ(p.Texts(Register::Res), InStep(8));
  EXPECT_TRUE(p.sinks().errors.empty());
}

// Names the row in test names and failure messages.
void PrintTo(const StaleMarkerCase& row, std::ostream* os) {
  *os << CaseName(row.keyField) << '_' << CaseName(std::string_view(&row.key, 1));
}

// In the editable fields the key is not a digit of the field's base; in the result fields it is a
// valid digit, but the field is read-only. Either way the text stays as it was.
INSTANTIATE_TEST_SUITE_P(
    Keys, StaleMarker,
    ::testing::Values(StaleMarkerCase{FieldId::DecF, 'x'}, StaleMarkerCase{FieldId::BinF, '2'},
                      StaleMarkerCase{FieldId::DecF2, 'x'}, StaleMarkerCase{FieldId::DecFRes, '5'},
                      StaleMarkerCase{FieldId::BinFRes, '1'}, StaleMarkerCase{FieldId::HexFRes, 'A'}),
    ::testing::PrintToStringParamName());

TEST_F(Operations, AKeyInAResultFieldDoesNotTouchAReg2LeftOutOfStepByAnError) {
  SetRegisters("1", "1");
  p.TypeOver(FieldId::DecF2, "4294967296");  // refused: Reg 2 keeps 429496729 in BIN and HEX
  // Stops here unless the typing caused exactly one error, since the final count relies on it.
  ASSERT_EQ(p.sinks().errors.size(), 1U);
  const Texts reg2 = p.Texts(Register::Reg2);
  p[FieldId::DecFRes].Type('5');
  p.panel().AddButClick(false);
  EXPECT_EQ(p.Texts(Register::Reg2), reg2);
  // The sum is 1 + 429496729, so the operand comes from the fields still in step and not from the
  // refused text in DEC.
  EXPECT_EQ(p.Texts(Register::Res), InStep(429496730));
  EXPECT_EQ(p.sinks().errors.size(), 1U);
}

// The paste reports the first error, as the field turns "z" into "Z" and the panel fails to read
// it. The addition and the shift each read Reg 2 again and add one more, which makes three. Reg 1
// keeps its 5 even though the addition was asked to store there.
TEST_F(Operations, AnUnreadableOperandShowsTheErrorAndChangesNothing) {
  SetRegisters("5", "3");
  p[FieldId::HexF2].SelectAll();
  p[FieldId::HexF2].Paste("z");
  ASSERT_EQ(p.sinks().errors.size(), 1U);
  // The plus signs turn both lambdas into the same function pointer type; without them the list
  // would hold two different types and not compile.
  for (auto run : {+[](RegisterPanel& r) { return r.AddButClick(true); },
                   +[](RegisterPanel& r) { return r.Shl2ButClick(); }}) {
    EXPECT_FALSE(run(p.panel()));
  }
  EXPECT_EQ(p.sinks().errors, (std::vector<std::string>(3, "'$Z' is not a valid integer value")));
  EXPECT_EQ(p.Texts(Register::Reg1), InStep(5));
  EXPECT_EQ(p.Texts(Register::Res), InStep(0));
}

}  // namespace
}  // namespace bitvane::testing
