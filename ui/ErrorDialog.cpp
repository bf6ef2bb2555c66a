// SPDX-License-Identifier: MIT
#include "ErrorDialog.h"

#include <QIcon>
#include <QMessageBox>
#include <QPushButton>
#include <string>

#include "ApplicationTitle.h"
#include "ConvertError.h"

void ErrorDialog::ShowError(std::string_view message) { Make(message)->exec(); }

std::unique_ptr<QMessageBox> ErrorDialog::Make(std::string_view message) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, ApplicationTitle(), DisplayText(message),
                                           QMessageBox::NoButton);
  box->setTextFormat(Qt::PlainText);
  QPushButton* ok = box->addButton(QMessageBox::Ok);
  ok->setIcon(QIcon());  // a plain OK, whatever the style puts on dialog buttons
  box->setDefaultButton(ok);
  box->setEscapeButton(ok);
  return box;
}

QString ErrorDialog::DisplayText(std::string_view message) {
  return QString::fromStdString(bitvane::WithFullStop(std::string(message)));
}
