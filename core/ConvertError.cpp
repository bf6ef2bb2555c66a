// SPDX-License-Identifier: MIT
#include "ConvertError.h"

namespace bitvane {

namespace {

// Words conversion errors: the rejected text is quoted whole, so "12G4" gives '12G4' is not a
// valid integer value.
std::string InvalidIntegerMessage(std::string_view text) {
  constexpr std::string_view kTail = "' is not a valid integer value";
  std::string message;
  message.reserve(text.size() + kTail.size() + 1);
  message.append(1, '\'').append(text).append(kTail);
  return message;
}

}  // namespace

EConvertError::EConvertError(std::string_view parsedText) : message_(InvalidIntegerMessage(parsedText)) {}

std::string WithFullStop(std::string message) {
  // The cast keeps UTF-8 bytes above 127 from comparing as negative where char is signed; "?"
  // gains a stop, "!" does not.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  return message;
}

}  // namespace bitvane
