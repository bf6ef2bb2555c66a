// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ConvertError.h"

namespace bitvane {

using RegisterValue = std::uint32_t;

// Every character other than '1' counts as a zero digit; characters more
// than 32 places from the right add nothing. A multi-byte UTF-8 character
// takes one place, as it does on screen.
RegisterValue Bin2Dec(std::string_view bin) noexcept;
std::string Dec2Bin(RegisterValue value);
std::string Dec2Hex(RegisterValue value);
// Reads the text as "$" + hex; throws EConvertError quoting "$" + hex.
RegisterValue Hex2Dec(std::string_view hex);

std::string FormatDecimal(RegisterValue value);
// The integer parser with an unsigned decimal range: decimal digits up to
// 4294967295, "-" down to -2147483648, and the hexadecimal prefixes.
RegisterValue ParseDecimal(std::string_view text);

enum class DecimalRange { Signed32, Unsigned32 };

// The integer parser: leading blanks, one sign, the prefixes "$", "x", "X",
// "0x", "0X" for hexadecimal, otherwise decimal. A negative result is taken
// as its 32-bit pattern. Throws EConvertError quoting the whole text.
RegisterValue ParseInteger(std::string_view text, DecimalRange range = DecimalRange::Signed32);

}  // namespace bitvane
