// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A second, deliberately plain reading of the number text rules, written
// apart from core/ so that the two can be checked against each other.
namespace bitvane::reference {

enum class Range { Signed, Unsigned };

// The integer parser: nullopt where it must fail.
std::optional<std::uint32_t> ParseInteger(std::string_view text, Range range);
// The error message for a text the parser refused.
std::string InvalidIntegerMessage(std::string_view text);

std::optional<std::uint32_t> Hex2Dec(std::string_view hex);        // reads "$" + hex
std::optional<std::uint32_t> ParseDecimal(std::string_view text);  // the DEC fields' parser
std::uint32_t Bin2Dec(std::string_view bin);

std::string Dec2Bin(std::uint32_t value);
std::string Dec2Hex(std::uint32_t value);
std::string FormatDecimal(std::uint32_t value);

}  // namespace bitvane::reference
