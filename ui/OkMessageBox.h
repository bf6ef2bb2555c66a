// SPDX-License-Identifier: MIT
#pragma once

#include <QMessageBox>
#include <memory>

// A modal message box captioned with the application's title, with the text
// as plain text and one plain OK button that Enter and Escape both press.
std::unique_ptr<QMessageBox> MakeOkMessageBox(QMessageBox::Icon icon, const QString& text);
