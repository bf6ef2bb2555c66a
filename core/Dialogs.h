// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

namespace bitvane {

// The simple message dialog: the panel's own refusals.
class MessageSink {
 public:
  virtual void ShowMessage(std::string_view text) = 0;

 protected:
  ~MessageSink() = default;
};

// The application-wide error dialog: an error that ended a handler.
class ErrorSink {
 public:
  virtual void ShowError(std::string_view message) = 0;

 protected:
  ~ErrorSink() = default;
};

}  // namespace bitvane
