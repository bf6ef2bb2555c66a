// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <memory>
#include <string_view>

#include "Dialogs.h"

class QMessageBox;

// The simple message dialog: modal, centred on the screen, captioned with the
// application's title, the text, no icon and one OK button that Enter and
// Escape both press.
class MessageDialog final : public bitvane::MessageSink {
 public:
  void ShowMessage(std::string_view text) override;

  // The dialog as ShowMessage shows it, for inspection.
  static std::unique_ptr<QMessageBox> Make(std::string_view text);
  // Line breaks of any platform's kind (LF CR, CR LF, CR) become one LF each.
  static QString DisplayText(std::string_view text);
};
