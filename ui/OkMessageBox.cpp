// SPDX-License-Identifier: MIT
#include "OkMessageBox.h"

#include <QIcon>
#include <QPushButton>

#include "ApplicationTitle.h"

std::unique_ptr<QMessageBox> MakeOkMessageBox(QMessageBox::Icon icon, const QString& text) {
  auto box = std::make_unique<QMessageBox>(icon, ApplicationTitle(), text, QMessageBox::NoButton);
  box->setTextFormat(Qt::PlainText);
  QPushButton* ok = box->addButton(QMessageBox::Ok);
  ok->setIcon(QIcon());  // a plain OK, whatever the style puts on dialog buttons
  box->setDefaultButton(ok);
  box->setEscapeButton(ok);
  return box;
}
