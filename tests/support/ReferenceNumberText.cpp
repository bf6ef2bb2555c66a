// SPDX-License-Identifier: MIT
#include "ReferenceNumberText.h"

#include <array>
#include <cctype>
#include <charconv>
#include <vector>

namespace bitvane::reference {
namespace {

// Converts between 32-bit values and their binary, decimal and hexadecimal texts. Hex2Dec and
// ParseDecimal go through ParseInteger, which strips spaces, one sign and one prefix and leaves
// the rest to Digits; a text that breaks the rules gives nullopt. Bin2Dec stands apart and gives a
// value for any text.
bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Every character must be a digit of the base; from_chars alone would stop
// early at the first foreign one, so the end pointer is checked too.
std::optional<std::uint64_t> Digits(std::string_view digits, int base) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

std::string Formatted(std::uint32_t value, int base) {
  // The longest text is 32 binary digits, so the buffer suffices and to_chars cannot fail.
  std::array<char, 40> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, base);
  std::string text(buffer.data(), result.ptr);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::optional<std::uint32_t> ParseInteger(std::string_view text, Range range) {
  // Only leading spaces are skipped; a trailing one reaches Digits and fails there.
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(start);

  bool negative = false;
  if (StartsWith(rest, "-") || StartsWith(rest, "+")) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  // std::from_chars would take a sign of its own; the grammar allows one only.
  if (StartsWith(rest, "-") || StartsWith(rest, "+")) return std::nullopt;

  int base = 10;
  for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (StartsWith(rest, prefix)) {
      base = 16;
      rest.remove_prefix(prefix.size());
      // One prefix at most is taken: "$0x1" leaves "0x1", which from_chars reads only as far as
      // the x, so it is refused.
      break;
    }
  }
  const std::optional<std::uint64_t> magnitude = Digits(rest, base);
  if (!magnitude) return std::nullopt;

  std::uint64_t limit = 0xFFFFFFFFULL;
  // The limit is on the magnitude. Signed decimals reach 2147483647, negative ones 2147483648 in
  // either range, and hexadecimal texts may fill all 32 bits.
  if (base == 10) limit = negative ? 0x80000000ULL : range == Range::Signed ? 0x7FFFFFFFULL : 0xFFFFFFFFULL;
  if (*magnitude > limit) return std::nullopt;
  const auto pattern = static_cast<std::uint32_t>(*magnitude);
  // Two's complement by hand: "-1" has the pattern 1, whose inverse plus 1 is 0xFFFFFFFF.
  return negative ? static_cast<std::uint32_t>(~pattern + 1U) : pattern;
}

std::string InvalidIntegerMessage(std::string_view text) {
  return "'" + std::string(text) + "' is not a valid integer value";
}

std::optional<std::uint32_t> Hex2Dec(std::string_view hex) {
  // With "$" in front, a sign in the text comes after the prefix, so "-1" is refused here though
  // ParseDecimal takes it.
  return ParseInteger("$" + std::string(hex), Range::Signed);
}

std::optional<std::uint32_t> ParseDecimal(std::string_view text) {
  return ParseInteger(text, Range::Unsigned);
}

// One place a character: the bytes of a UTF-8 sequence are one place together.
std::uint32_t Bin2Dec(std::string_view bin) {
  std::vector<bool> ones;
  for (const char c : bin) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 && byte < 0xC0) continue;
    // Anything but '1' counts as a zero.
    ones.push_back(c == '1');
  }
  std::uint32_t value = 0;
  // Only the last 32 places count: a 1 followed by 32 zeros gives 0. An empty text gives 0 as
  // well.
  const std::size_t first = ones.size() > 32 ? ones.size() - 32 : 0;
  for (std::size_t i = first; i < ones.size(); ++i) value = (value << 1U) | (ones[i] ? 1U : 0U);
  return value;
}

std::string Dec2Bin(std::uint32_t value) { return Formatted(value, 2); }
std::string Dec2Hex(std::uint32_t value) { return Formatted(value, 16); }
std::string FormatDecimal(std::uint32_t value) { return std::to_string(value); }

}  // namespace bitvane::reference
