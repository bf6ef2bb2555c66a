// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "Dialogs.h"
#include "EditField.h"
#include "NumberText.h"

namespace bitvane {

using PanelFields = std::array<EditField*, kFieldCount>;

// The pending edit: which base and which field the next UpdateField converts from.
struct SourceMarker {
  Base SourceBase = Base::Bin;
  std::uint8_t SourceField = source_field::kBinF;

  friend bool operator==(const SourceMarker&, const SourceMarker&) = default;
  bool Pending() const noexcept { return SourceBase != Base::None; }
};

enum class TwoOperandOp { Add, Sub, Or, And, Xor };
enum class ShiftOp { Shl, Shr, Rol, Ror };

inline constexpr std::string_view kOverflowMessage =
    "Ошибка: переполнение разрядов!!!\n\rСлишком большие числа!!!";
inline constexpr std::string_view kNegativeMessage =
    "Ошибка: переполнение разрядов!!!\n\rОтрицательный результат!!!";

// Whether the key filter of a field of that base keeps the character c.
bool KeptByFilter(Base filter, char c) noexcept;

// The calculator's logic over its nine fields: the key filters, the source
// marker, UpdateField and the register operations. Every entry point that an
// event reaches catches what it raised and reports it to the error sink.
class RegisterPanel final : public FieldListener {
 public:
  RegisterPanel(const PanelFields& fields, MessageSink& messages, ErrorSink& errors);

  // Key filters: keep or drop (set to 0) the character, then mark the field's pair.
  void BinFKeyPress(char& Key) noexcept { FilterKey(Base::Bin, source_field::kBinF, Key); }
  void HexFKeyPress(char& Key) noexcept { FilterKey(Base::Hex, source_field::kHexF, Key); }
  void DecFKeyPress(char& Key) noexcept { FilterKey(Base::Dec, source_field::kDecF, Key); }
  void BinF2KeyPress(char& Key) noexcept { FilterKey(Base::Bin, source_field::kBinF2, Key); }
  void HexF2KeyPress(char& Key) noexcept { FilterKey(Base::Hex, source_field::kHexF2, Key); }
  void DecF2KeyPress(char& Key) noexcept { FilterKey(Base::Dec, source_field::kDecF2, Key); }

  // FieldListener: the fields' key and change notifications.
  char KeyPress(FieldId field, char key) noexcept override;
  void FieldChanged(FieldId field, EditOrigin origin) noexcept override;

  // Brings the marked register's other two fields into step; may throw
  // EConvertError. Called by FieldChanged and by the operations.
  void UpdateField();

  // Button handlers; checkReg also writes a two-operand result to Reg 1.
  // Each tells whether it wrote its result: false after a refusal or an error.
  bool AddButClick(bool checkReg) noexcept { return RunTwoOperand(TwoOperandOp::Add, checkReg); }
  bool SubButClick(bool checkReg) noexcept { return RunTwoOperand(TwoOperandOp::Sub, checkReg); }
  bool OrButClick(bool checkReg) noexcept { return RunTwoOperand(TwoOperandOp::Or, checkReg); }
  bool AndButClick(bool checkReg) noexcept { return RunTwoOperand(TwoOperandOp::And, checkReg); }
  bool XorButClick(bool checkReg) noexcept { return RunTwoOperand(TwoOperandOp::Xor, checkReg); }
  bool SHLButClick() noexcept { return RunShift(Register::Reg1, ShiftOp::Shl); }
  bool SHRButClick() noexcept { return RunShift(Register::Reg1, ShiftOp::Shr); }
  bool RolButClick() noexcept { return RunShift(Register::Reg1, ShiftOp::Rol); }
  bool RorButClick() noexcept { return RunShift(Register::Reg1, ShiftOp::Ror); }
  bool Shl2ButClick() noexcept { return RunShift(Register::Reg2, ShiftOp::Shl); }
  bool Shr2ButClick() noexcept { return RunShift(Register::Reg2, ShiftOp::Shr); }
  bool Rol2ButClick() noexcept { return RunShift(Register::Reg2, ShiftOp::Rol); }
  bool Ror2ButClick() noexcept { return RunShift(Register::Reg2, ShiftOp::Ror); }

  bool RunTwoOperand(TwoOperandOp op, bool checkReg) noexcept;
  bool RunShift(Register reg, ShiftOp op) noexcept;

  const SourceMarker& Marker() const noexcept { return marker_; }
  void SetMarker(SourceMarker marker) noexcept { marker_ = marker; }

 private:
  EditField& Field(FieldId id) const noexcept { return *fields_[static_cast<std::size_t>(id)]; }
  std::string Read(FieldId id) const { return Field(id).Text(); }
  void Write(FieldId id, std::string_view text) const { Field(id).Write(text); }

  void FilterKey(Base base, std::uint8_t sourceField, char& key) noexcept;
  bool ResetIfIncomplete(Register reg) const;
  void ConvertFromBin(Register reg) const;
  void ConvertFromDec(Register reg) const;
  void ConvertFromHex(Register reg) const;
  void WriteHexResult(FieldId hexField, std::uint8_t sourceField, RegisterValue value);
  // Runs the handler and tells whether it completed; what it raised goes to
  // the error sink.
  template <typename Handler>
  bool Dispatch(Handler&& handler) noexcept;

  PanelFields fields_;
  MessageSink& messages_;
  ErrorSink& errors_;
  SourceMarker marker_;
};

}  // namespace bitvane
