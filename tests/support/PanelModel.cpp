// SPDX-License-Identifier: MIT
#include "PanelModel.h"

#include <algorithm>
#include <optional>

#include "EditField.h"
#include "ReferenceNumberText.h"

namespace bitvane::testing {
namespace {

// Predicts texts, carets and dialogs without using the panel. A user's edit goes through Replace,
// or directly for a single deleted character, to Commit, which calls UserEdited when the text has
// changed; that converts the value for the register's other fields or records an error and a
// refusal. Press reads its operands from the HEX fields and writes its result with Show. Both
// paths write through SetText, which does not call UserEdited, so one field's update cannot set
// off another round. messages and errors grow until the caller clears them.
bool Kept(Base base, char c) {
  const std::string_view allowed = base == Base::Bin   ? "01"
                                   : base == Base::Dec ? "0123456789"
                                                       : "0123456789ABCDEFabcdef";
  return c == kBackspace || (c != 0 && allowed.find(c) != std::string_view::npos);
}

std::string ParsedTextOf(Base base, std::string_view text) {
  return base == Base::Hex ? "$" + std::string(text) : std::string(text);
}

// Must stay above the two texts built from it, as objects in one file are initialised in order of
// definition. The harness compares these lines exactly, down to the "\n\r".
const std::string kOverflowLine = "Ошибка: переполнение разрядов!!!";
const std::string kTooBig = kOverflowLine + "\n\rСлишком большие числа!!!";
const std::string kNegative = kOverflowLine + "\n\rОтрицательный результат!!!";

}  // namespace

PanelModel::PanelModel() = default;

std::optional<std::uint32_t> PanelModel::ValueOf(Base base, std::string_view text) {
  switch (base) {
    case Base::Bin: return reference::Bin2Dec(text);
    case Base::Dec: return reference::ParseDecimal(text);
    default: return reference::Hex2Dec(text);
  }
}

// The start is clamped before the length, so the subtraction cannot wrap. With the text "1010",
// Select(3, 5) gives start 3, length 1 and caret 4.
void PanelModel::Select(FieldId id, std::size_t start, std::size_t length) {
  Field& f = At(id);
  f.selStart = std::min(start, f.text.size());
  f.selLength = std::min(length, f.text.size() - f.selStart);
  f.caret = f.selStart + f.selLength;
}

void PanelModel::Type(FieldId id, char key) {
  const FieldSpec& spec = SpecOf(id);
  if (!Kept(spec.base, key) || spec.readOnly) return;
  Field& f = At(id);
  if (key != kBackspace) return Replace(id, std::string_view(&key, 1));
  // With a selection, Backspace removes just the selected text and not the character before it.
  if (f.selLength > 0) return Replace(id, {});
  if (f.caret == 0) return;
  std::string text = f.text;
  text.erase(f.caret - 1, 1);
  Commit(id, std::move(text), f.caret - 1);
}

void PanelModel::PressDelete(FieldId id) {
  if (SpecOf(id).readOnly) return;
  Field& f = At(id);
  if (f.selLength > 0) return Replace(id, {});
  if (f.caret >= f.text.size()) return;
  std::string text = f.text;
  text.erase(f.caret, 1);
  Commit(id, std::move(text), f.caret);
}

// Pasted text does not pass through Kept, so a paste can bring in characters that typing would
// drop, such as a minus sign.
void PanelModel::Paste(FieldId id, std::string_view clip) {
  if (!SpecOf(id).readOnly) Replace(id, clip);
}

// A read-only field still yields its selected text but keeps it. The clip is copied first, because
// Replace changes the text it comes from.
std::string PanelModel::Cut(FieldId id) {
  const Field& f = At(id);
  std::string clip = f.text.substr(f.selStart, f.selLength);
  if (!SpecOf(id).readOnly && f.selLength > 0) Replace(id, {});
  return clip;
}

// The field keeps at most its maximum length: what does not fit is dropped,
// and an insertion of which nothing fits changes nothing at all.
void PanelModel::Replace(FieldId id, std::string_view insert) {
  const FieldSpec& spec = SpecOf(id);
  Field& f = At(id);
  const auto max = static_cast<std::size_t>(spec.maxLength);
  const std::size_t remaining = f.text.size() - f.selLength;
  // The selection counts as free room. With a maximum of 8 and 6 characters, 2 of them selected, 4
  // remain and "ABCDEF" is cut to "ABCD". The comparison keeps the unsigned subtraction from
  // wrapping.
  std::string piece(insert.substr(0, max > remaining ? max - remaining : 0));
  // An empty insert must pass, since that is how a selection is deleted.
  if (!insert.empty() && piece.empty()) return;
  if (spec.upperCase)
    for (char& c : piece)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  std::string text = f.text.substr(0, f.selStart) + piece + f.text.substr(f.selStart + f.selLength);
  Commit(id, std::move(text), f.selStart + piece.size());
}

void PanelModel::Commit(FieldId id, std::string text, std::size_t caret) {
  Field& f = At(id);
  f.caret = f.selStart = caret;
  f.selLength = 0;
  // The caret has already moved and the selection is gone, but the same text is no edit: typing
  // "1" over a selected "1" converts nothing and repeats no error.
  if (text == f.text) return;
  f.text = std::move(text);
  UserEdited(id);
}

// A user's change of a Reg 1 or Reg 2 field: emptied, the register starts
// over at 0; otherwise the field's value goes to the other two, or its text
// is refused with the error dialog and the other two keep theirs.
void PanelModel::UserEdited(FieldId id) {
  const FieldSpec& spec = SpecOf(id);
  const std::string& text = At(id).text;
  if (text.empty()) return Show(spec.reg, 0);
  const std::optional<std::uint32_t> value = ValueOf(spec.base, text);
  if (!value) {
    errors.push_back(reference::InvalidIntegerMessage(ParsedTextOf(spec.base, text)));
    refused_[static_cast<std::size_t>(spec.reg)].insert(id);
    return;
  }
  const RegisterFields f = FieldsOf(spec.reg);
  // The edited field is skipped so that it keeps the text as typed: "007" in DEC stays, while BIN
  // gets "111" and HEX "7".
  if (id != f.bin) SetText(f.bin, reference::Dec2Bin(*value));
  if (id != f.dec) SetText(f.dec, reference::FormatDecimal(*value));
  if (id != f.hex) SetText(f.hex, reference::Dec2Hex(*value));
  refused_[static_cast<std::size_t>(spec.reg)].clear();
}

void PanelModel::Show(Register reg, std::uint32_t value) {
  const RegisterFields f = FieldsOf(reg);
  SetText(f.bin, reference::Dec2Bin(value));
  SetText(f.dec, reference::FormatDecimal(value));
  SetText(f.hex, reference::Dec2Hex(value));
  // All three fields now come from one value, so earlier refusals no longer count.
  refused_[static_cast<std::size_t>(reg)].clear();
}

// A write by the calculator: the caret goes to the end when the text changes.
void PanelModel::SetText(FieldId id, std::string text) {
  Field& f = At(id);
  // An equal text leaves caret and selection where they were.
  if (text == f.text) return;
  f.text = std::move(text);
  f.caret = f.selStart = f.text.size();
  f.selLength = 0;
}

void PanelModel::Press(Button button, bool checkReg) {
  // Reads the HEX field whatever the other two show, and records the error itself, so a caller has
  // only to return on nullopt.
  const auto operand = [this](FieldId hex) {
    const std::optional<std::uint32_t> value = reference::Hex2Dec(Text(hex));
    if (!value) errors.push_back(reference::InvalidIntegerMessage("$" + Text(hex)));
    return value;
  };
  const auto index = static_cast<unsigned>(button);
  if (index >= static_cast<unsigned>(Button::Shl)) {
    const bool reg2 = index >= static_cast<unsigned>(Button::Shl2);
    const Register reg = reg2 ? Register::Reg2 : Register::Reg1;
    const std::optional<std::uint32_t> v = operand(FieldsOf(reg).hex);
    if (!v) return;
    std::uint32_t r = 0;
    // Relies on the enum listing shift left, shift right, rotate left and rotate right in that
    // order for each register: Rol2 is 11 and Shl 5, so 6 % 4 = 2 picks the rotate left.
    switch ((index - static_cast<unsigned>(Button::Shl)) % 4) {
      case 0: r = *v << 1U; break;
      case 1: r = *v >> 1U; break;
      case 2: r = (*v & 0x80000000U) ? (*v << 1U) + 1U : *v << 1U; break;
      // The lowest bit moves to the top: 7 becomes 3 + 0x80000000 = 0x80000003.
      default: r = (*v & 1U) ? (*v >> 1U) + 0x80000000U : *v >> 1U; break;
    }
    return Show(reg, r);
  }

  const std::optional<std::uint32_t> a = operand(FieldId::HexF);
  // Returns before the second operand is read, so two unreadable fields give one error.
  if (!a) return;
  const std::optional<std::uint32_t> b = operand(FieldId::HexF2);
  if (!b) return;
  // Added in 64 bits so that the carry shows: 0xFFFFFFFF + 1 is 0x100000000, over the limit, where
  // 32 bits would wrap to 0.
  const std::uint64_t wide = std::uint64_t{*a} + *b;
  std::uint32_t r = 0;
  switch (button) {
    case Button::Add:
      if (wide > 0xFFFFFFFFULL) {
        messages.push_back(kTooBig);
        return;
      }
      r = static_cast<std::uint32_t>(wide);
      break;
    case Button::Sub:
      if (*b > *a) {
        messages.push_back(kNegative);
        return;
      }
      r = *a - *b;
      break;
    case Button::Or: r = *a | *b; break;
    case Button::And: r = *a & *b; break;
    default: r = *a ^ *b; break;
  }
  // With the box ticked the result becomes the next first operand: 20 + 7 gives 27, and a second
  // ADD gives 34.
  if (checkReg) Show(Register::Reg1, r);
  Show(Register::Res, r);
}

}  // namespace bitvane::testing
