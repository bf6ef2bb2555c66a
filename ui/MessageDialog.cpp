// SPDX-License-Identifier: MIT
#include "MessageDialog.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

#include "ApplicationTitle.h"

void MessageDialog::ShowMessage(std::string_view text) { Make(text)->exec(); }

std::unique_ptr<QMessageBox> MessageDialog::Make(std::string_view text) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, ApplicationTitle(), DisplayText(text),
                                           QMessageBox::NoButton);
  box->setTextFormat(Qt::PlainText);
  QPushButton* ok = box->addButton(QMessageBox::Ok);
  ok->setIcon(QIcon());  // a plain OK, whatever the style puts on dialog buttons
  box->setDefaultButton(ok);
  box->setEscapeButton(ok);
  return box;
}

QString MessageDialog::DisplayText(std::string_view text) {
  QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  shown.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return shown;
}
