// SPDX-License-Identifier: MIT
#include "NumberText.h"

#include <array>
#include <optional>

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

std::string FormatDecimal(RegisterValue value) {
  std::array<char, 10> digits{};
  auto* first = digits.end();
  do {
    *--first = static_cast<char>('0' + value % 10U);
    value /= 10U;
  } while (value != 0);
  return {first, digits.end()};
}

RegisterValue ParseDecimal(std::string_view text) { return ParseInteger(text, DecimalRange::Unsigned32); }

RegisterValue ParseInteger(std::string_view text, DecimalRange range) {
  const auto fail = [text]() -> RegisterValue { throw EConvertError(text); };
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  bool hex = false;
  if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    ++i;
  } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i == n) return fail();

  std::uint64_t value = 0;
  if (hex) {
    for (; i < n; ++i) {
      const auto digit = HexDigitValue(text[i]);
      if (!digit || value > 0x0FFFFFFFU) return fail();
      value = value * 16U + *digit;
    }
    const auto pattern = static_cast<RegisterValue>(value);
    return negative ? static_cast<RegisterValue>(0U - pattern) : pattern;
  }

  const std::uint64_t limit = negative                          ? 2147483648U
                              : range == DecimalRange::Signed32 ? 2147483647U
                                                                : 4294967295U;
  for (; i < n; ++i) {
    if (!IsDecimalDigit(text[i])) return fail();
    value = value * 10U + static_cast<unsigned>(text[i] - '0');
    if (value > limit) return fail();
  }
  const auto magnitude = static_cast<RegisterValue>(value);
  return negative ? static_cast<RegisterValue>(0U - magnitude) : magnitude;
}

}  // namespace bitvane
