// SPDX-License-Identifier: MIT
#include "NumberText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <optional>
#include <stdexcept>
#include <system_error>

namespace bitvane {
namespace {

constexpr std::string_view kHexDigits = "0123456789ABCDEF";

constexpr bool IsUtf8Continuation(char c) noexcept {
  return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

constexpr std::optional<unsigned> HexDigitValue(char c) noexcept {
  if (c >= '0' && c <= '9') return static_cast<unsigned>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<unsigned>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<unsigned>(c - 'A' + 10);
  return std::nullopt;
}

constexpr bool IsDecimalDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// Writes the value's digits of 2^bitsPerDigit, most significant first, with
// no leading zeros and "0" for zero.
std::string FormatPowerOfTwo(RegisterValue value, unsigned bitsPerDigit) {
  if (value == 0) return "0";
  std::array<char, 32> digits{};
  auto* first = digits.end();
  const RegisterValue mask = (1U << bitsPerDigit) - 1U;
  while (value != 0) {
    *--first = kHexDigits[value & mask];
    value >>= bitsPerDigit;
  }
  return {first, digits.end()};
}

}  // namespace

RegisterValue Bin2Dec(std::string_view bin) noexcept {
  RegisterValue result = 0;
  RegisterValue weight = 1;
  for (std::size_t i = bin.size(); i-- > 0;) {
    const char c = bin[i];
    if (IsUtf8Continuation(c)) continue;
    if (c == '1') result += weight;
    weight <<= 1U;
  }
  return result;
}

std::string Dec2Bin(RegisterValue value) { return FormatPowerOfTwo(value, 1); }

std::string Dec2Hex(RegisterValue value) { return FormatPowerOfTwo(value, 4); }

RegisterValue Hex2Dec(std::string_view hex) {
  std::string text;
  text.reserve(hex.size() + 1);
  text += '$';
  text += hex;
  return ParseInteger(text);
}

// Room for ten digits: one more than digits10, which counts only the lengths
// that every value of the type fills. A buffer too short for a value throws
// instead of writing past its end.
std::string FormatDecimal(RegisterValue value) {
  std::array<char, std::numeric_limits<RegisterValue>::digits10 + 1> digits{};
  const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc{}) throw std::length_error("FormatDecimal: no room for the digits");
  return {digits.data(), end};
}

RegisterValue ParseDecimal(std::string_view text) { return ParseInteger(text, DecimalRange::Unsigned32); }

// Reads the text from the front through a view of what is left, so that no
// look at a sign or prefix can reach past the end.
RegisterValue ParseInteger(std::string_view text, DecimalRange range) {
  const auto fail = [text]() -> RegisterValue { throw EConvertError(text); };
  std::string_view rest = text.substr(std::min(text.find_first_not_of(' '), text.size()));

  bool negative = false;
  if (rest.starts_with('+') || rest.starts_with('-')) {
    negative = rest.starts_with('-');
    rest = rest.substr(1);
  }

  bool hex = false;
  if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
    hex = true;
    rest = rest.substr(1);
  } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
    hex = true;
    rest = rest.substr(2);
  }
  if (rest.empty()) return fail();

  std::uint64_t value = 0;
  if (hex) {
    for (const char c : rest) {
      const auto digit = HexDigitValue(c);
      if (!digit || value > 0x0FFFFFFFU) return fail();
      value = value * 16U + *digit;
    }
    const auto pattern = static_cast<RegisterValue>(value);
    return negative ? static_cast<RegisterValue>(0U - pattern) : pattern;
  }

  const std::uint64_t limit = negative                          ? 2147483648U
                              : range == DecimalRange::Signed32 ? 2147483647U
                                                                : 4294967295U;
  for (const char c : rest) {
    if (!IsDecimalDigit(c)) return fail();
    value = value * 10U + static_cast<unsigned>(c - '0');
    if (value > limit) return fail();
  }
  const auto magnitude = static_cast<RegisterValue>(value);
  return negative ? static_cast<RegisterValue>(0U - magnitude) : magnitude;
}

}  // namespace bitvane
