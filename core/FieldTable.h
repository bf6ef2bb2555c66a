// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bitvane {

// The nine fields, in the order of the field table.
enum class FieldId : std::uint8_t { BinF, HexF, DecF, BinF2, HexF2, DecF2, BinFRes, HexFRes, DecFRes };
inline constexpr std::size_t kFieldCount = 9;

enum class Register : std::uint8_t { Reg1, Reg2, Res };

// The codes of the source marker's SourceBase byte.
enum class Base : std::uint8_t { Bin = 0, Dec = 1, Hex = 2, None = 3 };

// The codes of the source marker's SourceField byte.
namespace source_field {
inline constexpr std::uint8_t kBinF = 0;
inline constexpr std::uint8_t kBinF2 = 1;
inline constexpr std::uint8_t kHexF = 2;
inline constexpr std::uint8_t kHexF2 = 3;
inline constexpr std::uint8_t kHexFRes = 4;
inline constexpr std::uint8_t kDecF = 5;
inline constexpr std::uint8_t kDecF2 = 6;
}  // namespace source_field

struct FieldSpec {
  FieldId id;
  std::string_view name;
  Register reg;
  Base base;
  int maxLength;
  bool upperCase;
  bool readOnly;
  // With `base`, the marker pair set by the field's key filter and by a user's edit.
  std::uint8_t markerField;
};

// The result fields share the Reg 2 key filters and so mark Reg 2.
inline constexpr std::array<FieldSpec, kFieldCount> kFieldTable{{
    {FieldId::BinF, "BinF", Register::Reg1, Base::Bin, 32, false, false, source_field::kBinF},
    {FieldId::HexF, "HexF", Register::Reg1, Base::Hex, 8, true, false, source_field::kHexF},
    {FieldId::DecF, "DecF", Register::Reg1, Base::Dec, 10, false, false, source_field::kDecF},
    {FieldId::BinF2, "BinF2", Register::Reg2, Base::Bin, 32, false, false, source_field::kBinF2},
    {FieldId::HexF2, "HexF2", Register::Reg2, Base::Hex, 8, true, false, source_field::kHexF2},
    {FieldId::DecF2, "DecF2", Register::Reg2, Base::Dec, 10, false, false, source_field::kDecF2},
    {FieldId::BinFRes, "BinFRes", Register::Res, Base::Bin, 32, false, true, source_field::kBinF2},
    {FieldId::HexFRes, "HexFRes", Register::Res, Base::Hex, 8, true, true, source_field::kHexF2},
    {FieldId::DecFRes, "DecFRes", Register::Res, Base::Dec, 10, false, true, source_field::kDecF2},
}};

constexpr const FieldSpec& SpecOf(FieldId id) noexcept { return kFieldTable[static_cast<std::size_t>(id)]; }

// The three fields of a register, in the order BIN, DEC, HEX.
struct RegisterFields {
  FieldId bin;
  FieldId dec;
  FieldId hex;
};

constexpr RegisterFields FieldsOf(Register reg) noexcept {
  switch (reg) {
    case Register::Reg1: return {FieldId::BinF, FieldId::DecF, FieldId::HexF};
    case Register::Reg2: return {FieldId::BinF2, FieldId::DecF2, FieldId::HexF2};
    case Register::Res: break;
  }
  return {FieldId::BinFRes, FieldId::DecFRes, FieldId::HexFRes};
}

}  // namespace bitvane
