// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "FieldTable.h"

namespace bitvane::testing {

// Spells a text as part of a GoogleTest parameter name, which may hold only
// letters, digits and '_': letters and digits stay, every other byte becomes
// a word between underscores ("-$1" is "Minus_Dollar_1", "" is "Empty").
// The name depends on the text alone, so it is the same in every build and
// can be selected with `ctest -R`.
inline std::string CaseName(std::string_view text) {
  if (text.empty()) return "Empty";
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string name;
  const auto word = [&name](std::string_view w) {
    if (!name.empty() && name.back() != '_') name += '_';
    name += w;
    name += '_';
  };
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      name += c;
      continue;
    }
    switch (c) {
      case ' ': word("Space"); continue;
      case '-': word("Minus"); continue;
      case '+': word("Plus"); continue;
      case '$': word("Dollar"); continue;
      case '\0': word("Nul"); continue;
      case '\b': word("Backspace"); continue;
      case '\t': word("Tab"); continue;
      case '\r': word("Enter"); continue;
      case 27: word("Escape"); continue;
      default: break;
    }
    if (byte >= 1 && byte <= 26) {
      word(std::string("Ctrl") + static_cast<char>('A' + byte - 1));
    } else {
      word(std::string("x") + kHex[byte >> 4U] + kHex[byte & 0xFU]);
    }
  }
  if (name.back() == '_') name.pop_back();
  return name;
}

// Joins the parts of a name with '_', each part spelt by CaseName.
inline std::string CaseName(std::initializer_list<std::string_view> parts) {
  std::string name;
  for (const std::string_view part : parts) {
    if (!name.empty()) name += '_';
    name += CaseName(part);
  }
  return name;
}

inline std::string CaseName(FieldId id) { return std::string(SpecOf(id).name); }

}  // namespace bitvane::testing
