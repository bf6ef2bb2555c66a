// SPDX-License-Identifier: MIT
#include "MessageDialog.h"

#include "OkMessageBox.h"

// Builds a box from the text with its line breaks unified, then blocks until the user closes it.
void MessageDialog::ShowMessage(std::string_view text) { Make(text)->exec(); }

std::unique_ptr<QMessageBox> MessageDialog::Make(std::string_view text) {
  return MakeOkMessageBox(QMessageBox::NoIcon, DisplayText(text));
}

QString MessageDialog::DisplayText(std::string_view text) {
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // Pairs are replaced before the lone CR, or one CR LF would become two breaks.
  shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}
