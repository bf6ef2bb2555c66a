// SPDX-License-Identifier: MIT
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace bitvane {

// Raised by the integer parser for any text it cannot read; the message
// quotes the whole text that was handed to the parser.
class EConvertError : public std::exception {
 public:
  explicit EConvertError(std::string_view parsedText);

  const char* what() const noexcept override { return message_.c_str(); }
  // The whole message; what() stops at a NUL that the quoted text may hold.
  const std::string& Message() const noexcept { return message_; }

 private:
  std::string message_;
};

// The error dialog's wording: the message, with a full stop added unless it
// already ends in '.' or in a character that sorts before it.
std::string WithFullStop(std::string message);

}  // namespace bitvane
