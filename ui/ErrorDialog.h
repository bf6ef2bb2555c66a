// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <memory>
#include <string_view>

#include "Dialogs.h"

class QMessageBox;

// The application-wide error dialog: a modal message box with the error
// icon, captioned with the application's title, one OK button and the
// error's message with a full stop added.
class ErrorDialog final : public bitvane::ErrorSink {
 public:
  void ShowError(std::string_view message) override;

  // The dialog as ShowError shows it, for inspection.
  static std::unique_ptr<QMessageBox> Make(std::string_view message);
  static QString DisplayText(std::string_view message);
};
