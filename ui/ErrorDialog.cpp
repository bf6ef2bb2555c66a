// SPDX-License-Identifier: MIT
#include "ErrorDialog.h"

#include <string>

#include "ConvertError.h"
#include "OkMessageBox.h"

// Turns the error's message into display text, builds the box from it and blocks in exec() until
// it is closed; the temporary pointer then destroys the box.
void ErrorDialog::ShowError(std::string_view message) { Make(message)->exec(); }

std::unique_ptr<QMessageBox> ErrorDialog::Make(std::string_view message) {
  return MakeOkMessageBox(QMessageBox::Critical, DisplayText(message));
}

QString ErrorDialog::DisplayText(std::string_view message) {
  return QString::fromStdString(bitvane::WithFullStop(std::string(message)));
}
