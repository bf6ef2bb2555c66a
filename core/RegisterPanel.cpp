// SPDX-License-Identifier: MIT
#include "RegisterPanel.h"

#include <exception>
#include <limits>

namespace bitvane {
namespace {

// Keeps the three number fields of each register in step and runs the arithmetic on them. A key or
// a user's edit sets the marker to its field, the change notice calls UpdateField, and that
// converts from the marked field into the other two. Those writes send notices of their own and
// re-enter UpdateField, which by then finds no marker pending. Button operations read the HEX
// fields, write a HEX result and spread it the same way. Change notices and buttons run inside
// Dispatch, so a failure in a nested notice is reported there and the outer run continues.
RegisterValue Shifted(RegisterValue v, ShiftOp op) noexcept {
  switch (op) {
    case ShiftOp::Shl: return v << 1U;
    case ShiftOp::Shr: return v >> 1U;
    // The top bit comes back at the bottom: 80000001 gives 00000002 | 1 = 00000003.
    case ShiftOp::Rol: return (v << 1U) | (v >> 31U);
    case ShiftOp::Ror: break;
  }
  return (v >> 1U) | (v << 31U);
}

}  // namespace

bool KeptByFilter(Base filter, char c) noexcept {
  if (c == kBackspace) return true;
  switch (filter) {
    case Base::Bin: return c == '0' || c == '1';
    case Base::Dec: return c >= '0' && c <= '9';
    case Base::Hex: return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    case Base::None: break;
  }
  return false;
}

RegisterPanel::RegisterPanel(const PanelFields& fields, MessageSink& messages, ErrorSink& errors)
    : fields_(fields), messages_(messages), errors_(errors) {
  // Field dereferences without a check, so every pointer has to be set before construction.
  for (const FieldSpec& spec : kFieldTable) Field(spec.id).Connect(spec.id, *this);
}

void RegisterPanel::FilterKey(Base base, std::uint8_t sourceField, char& key) noexcept {
  if (!KeptByFilter(base, key)) key = 0;
  // Marked even when the key was dropped, so a marker can stay pending without any change of text.
  marker_ = {base, sourceField};
}

char RegisterPanel::KeyPress(FieldId field, char key) noexcept {
  const FieldSpec& spec = SpecOf(field);
  FilterKey(spec.base, spec.markerField, key);
  return key;
}

void RegisterPanel::FieldChanged(FieldId field, EditOrigin origin) noexcept {
  const FieldSpec& spec = SpecOf(field);
  // A panel write leaves the marker alone; marking it would turn a field just converted into the
  // next source.
  if (origin == EditOrigin::User && spec.reg != Register::Res) marker_ = {spec.base, spec.markerField};
  Dispatch([this] { UpdateField(); });
}

void RegisterPanel::UpdateField() {
  if (ResetIfIncomplete(Register::Reg1) || ResetIfIncomplete(Register::Reg2)) return;

  const std::uint8_t code = marker_.SourceField;
  switch (marker_.SourceBase) {
    case Base::Bin:
      // Cleared before converting, so nested runs do not convert again and a text that fails to
      // parse is not retried by the next change.
      marker_.SourceBase = Base::None;
      ConvertFromBin(code == source_field::kBinF ? Register::Reg1 : Register::Reg2);
      break;
    case Base::Dec:
      marker_.SourceBase = Base::None;
      ConvertFromDec(code == source_field::kDecF ? Register::Reg1 : Register::Reg2);
      break;
    case Base::Hex:
      marker_.SourceBase = Base::None;
      // A two-operand result carries kHexFRes, while a key in HexFRes carries kHexF2 and so leads
      // to Reg 2.
      ConvertFromHex(code == source_field::kHexF      ? Register::Reg1
                     : code == source_field::kHexFRes ? Register::Res
                                                      : Register::Reg2);
      break;
    case Base::None: break;
  }
}

// An emptied field puts "0" into all three fields of its register. Each write
// that changes a field re-enters UpdateField one level deeper.
bool RegisterPanel::ResetIfIncomplete(Register reg) const {
  const RegisterFields f = FieldsOf(reg);
  if (!Field(f.bin).Empty() && !Field(f.dec).Empty() && !Field(f.hex).Empty()) return false;
  Write(f.bin, "0");
  Write(f.dec, "0");
  Write(f.hex, "0");
  return true;
}

// Each conversion reads its source afresh; the source field itself is never
// rewritten, so what the user typed there stays as typed.
void RegisterPanel::ConvertFromBin(Register reg) const {
  const RegisterFields f = FieldsOf(reg);
  Write(f.dec, FormatDecimal(Bin2Dec(Read(f.bin))));
  Write(f.hex, Dec2Hex(Bin2Dec(Read(f.bin))));
}

void RegisterPanel::ConvertFromDec(Register reg) const {
  const RegisterFields f = FieldsOf(reg);
  // The text is parsed before the first write, so an EConvertError leaves BIN and HEX untouched.
  Write(f.bin, Dec2Bin(ParseDecimal(Read(f.dec))));
  Write(f.hex, Dec2Hex(ParseDecimal(Read(f.dec))));
}

void RegisterPanel::ConvertFromHex(Register reg) const {
  const RegisterFields f = FieldsOf(reg);
  Write(f.dec, FormatDecimal(Hex2Dec(Read(f.hex))));
  Write(f.bin, Dec2Bin(Hex2Dec(Read(f.hex))));
}

bool RegisterPanel::RunTwoOperand(TwoOperandOp op, bool checkReg) noexcept {
  // A refusal returns normally and Dispatch counts it as completed, so success is recorded
  // separately.
  bool written = false;
  Dispatch([this, op, checkReg, &written] {
    const RegisterValue a = Hex2Dec(Read(FieldId::HexF));
    const RegisterValue b = Hex2Dec(Read(FieldId::HexF2));
    RegisterValue r = 0;
    switch (op) {
      case TwoOperandOp::Add:
        // Compares b with the room above a, because a + b itself would wrap: for a = FFFFFFFF the
        // room is 0 and b = 1 is refused.
        if (b > std::numeric_limits<RegisterValue>::max() - a) return messages_.ShowMessage(kOverflowMessage);
        r = a + b;
        break;
      case TwoOperandOp::Sub:
        if (b > a) return messages_.ShowMessage(kNegativeMessage);
        r = a - b;
        break;
      case TwoOperandOp::Or: r = a | b; break;
      case TwoOperandOp::And: r = a & b; break;
      case TwoOperandOp::Xor: r = a ^ b; break;
    }
    // Both operands are already read, so overwriting Reg 1 cannot affect the result.
    if (checkReg) WriteHexResult(FieldId::HexF, source_field::kHexF, r);
    WriteHexResult(FieldId::HexFRes, source_field::kHexFRes, r);
    written = true;
  });
  return written;
}

bool RegisterPanel::RunShift(Register reg, ShiftOp op) noexcept {
  return Dispatch([this, reg, op] {
    const FieldId hex = FieldsOf(reg).hex;
    const RegisterValue v = Hex2Dec(Read(hex));
    WriteHexResult(hex, reg == Register::Reg1 ? source_field::kHexF : source_field::kHexF2, Shifted(v, op));
  });
}

// The marker names the written field before the write, so that the nested
// UpdateField spreads the written value and no key left pending before the
// button can redirect it.
void RegisterPanel::WriteHexResult(FieldId hexField, std::uint8_t sourceField, RegisterValue value) {
  marker_ = {Base::Hex, sourceField};
  Write(hexField, Dec2Hex(value));
  // A write of equal text sends no notice; in that case this call does the conversion and uses up
  // the marker.
  UpdateField();
}

// Where an event is dispatched, whatever its handler raised is reported and
// goes no further.
template <typename Handler>
bool RegisterPanel::Dispatch(Handler&& handler) noexcept {
  const auto report = [this](std::string_view message) noexcept {
    // An exception leaving this noexcept lambda would terminate the program.
    try {
      errors_.ShowError(message);
    } catch (...) {  // a failing dialog must not take the event loop down
    }
  };
  try {
    handler();
    return true;
  } catch (const EConvertError& error) {
    // A quoted text may contain a NUL byte, where a C string from what() would end.
    report(error.Message());
  } catch (const std::exception& error) {
    report(error.what());
  } catch (...) {
    report("Unexpected error");
  }
  return false;
}

}  // namespace bitvane
