// SPDX-License-Identifier: MIT
#pragma once

#include <QRect>
#include <array>

namespace bitvane::testing {

// Where every control of the window sits, in device-independent pixels, and
// what it shows at start-up.
struct ControlLayout {
  // Must match the control's object name, since the layout test uses it both as the row's tag and
  // as the key for findChild.
  const char* name;
  QRect rect;
  // A label's or button's text, or a field's starting text; the panels' empty captions are not
  // compared.
  const char* caption;  // UTF-8
  bool bold = false;
  int maxLength = 0;  // 0: not a field
  // Checked indirectly: true means the field must have a validator, false that it must have none.
  bool upperCase = false;
  bool readOnly = false;
};

// Members left out at the end of a row take the defaults above, so the AddBut row means not bold,
// no length limit and not read-only. The size is written out, so a new control needs both a row
// and a higher count. Too many rows fail to compile, but too few leave entries with a null name at
// the end.
inline const std::array<ControlLayout, 35> kWindowLayout{{
    {"Label1", {19, 27, 44, 13}, "Reg 1 =", true},
    {"Label2", {19, 54, 44, 13}, "Reg 2 =", true},
    {"Label3", {5, 87, 58, 13}, "Reg Res =", true},
    {"Label4", {171, 5, 19, 13}, "BIN", true},
    {"Label5", {344, 5, 21, 13}, "HEX", true},
    {"Label6", {472, 5, 21, 13}, "DEC", true},
    {"Label7", {588, 5, 100, 13}, "Операции сдвига", true},
    {"HexF", {288, 24, 121, 21}, "0", false, 8, true},
    {"AddBut", {90, 120, 75, 25}, "ADD"},
    {"BinF", {72, 24, 210, 21}, "0", false, 32},
    {"DecF", {415, 24, 121, 21}, "0", false, 10},
    {"HexF2", {288, 51, 121, 21}, "0", false, 8, true},
    {"BinF2", {72, 51, 210, 21}, "0", false, 32},
    {"DecF2", {415, 51, 121, 21}, "0", false, 10},
    {"HexFRes", {288, 84, 121, 21}, "0", false, 8, true, true},
    {"BinFRes", {72, 84, 210, 21}, "0", false, 32, false, true},
    {"DecFRes", {415, 84, 121, 21}, "0", false, 10, false, true},
    {"SHLBut", {542, 24, 47, 21}, "<<SHL"},
    {"SHRBut", {589, 24, 47, 21}, "SHR>>"},
    {"SubBut", {171, 120, 75, 25}, "SUB"},
    {"OrBut", {300, 120, 75, 25}, "OR"},
    {"AndBut", {381, 120, 75, 25}, "AND"},
    {"XorBut", {462, 120, 75, 25}, "XOR"},
    {"Shl2But", {542, 51, 47, 21}, "<<SHL"},
    {"Shr2But", {589, 51, 47, 21}, "SHR>>"},
    {"RolBut", {641, 24, 49, 21}, "<<ROL"},
    {"RorBut", {690, 24, 49, 21}, "ROR>>"},
    {"Rol2But", {641, 51, 49, 21}, "<<ROL"},
    {"Ror2But", {690, 51, 49, 21}, "ROR>>"},
    {"Panel1", {72, 75, 465, 5}, ""},
    {"CheckReg", {575, 124, 130, 17}, "Результат в Reg 1", true},
    {"Panel2", {3, 112, 736, 4}, ""},
    {"Panel3", {8, 120, 65, 27}, ""},
    {"Panel4", {273, 119, 9, 25}, ""},
    {"Panel5", {555, 119, 9, 25}, ""},
}};

}  // namespace bitvane::testing
