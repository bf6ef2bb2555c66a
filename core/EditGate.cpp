// SPDX-License-Identifier: MIT
#include "EditGate.h"

#include <algorithm>

#include "NumberText.h"
#include "RegisterPanel.h"

namespace bitvane {
namespace {

// The value of a field's text, read as UpdateField reads the field.
RegisterValue ValueOf(Base base, std::string_view text) {
  switch (base) {
    case Base::Bin: return Bin2Dec(text);
    case Base::Dec: return ParseDecimal(text);
    case Base::Hex:
    case Base::None: break;
  }
  return Hex2Dec(text);
}

std::string TextOf(Base base, RegisterValue value) {
  switch (base) {
    case Base::Bin: return Dec2Bin(value);
    case Base::Dec: return FormatDecimal(value);
    case Base::Hex:
    case Base::None: break;
  }
  return Dec2Hex(value);
}

}  // namespace

EditVerdict JudgeEdit(const FieldSpec& spec, std::string_view candidate) {
  // An emptied field is what Delete leaves: the register goes back to 0.
  if (candidate.empty()) return {EditVerdict::Kind::Keep, std::string()};
  const bool typeable = std::all_of(candidate.begin(), candidate.end(), [&spec](char c) {
    return c != kBackspace && KeptByFilter(spec.base, c);
  });
  try {
    const RegisterValue value = ValueOf(spec.base, candidate);
    if (typeable) return {EditVerdict::Kind::Keep, std::string(candidate)};
    return {EditVerdict::Kind::Convert, TextOf(spec.base, value)};
  } catch (const EConvertError& error) {
    return {EditVerdict::Kind::Refuse, error.Message()};
  }
}

}  // namespace bitvane
