// SPDX-License-Identifier: MIT
#pragma once

#include <QCoreApplication>
#include <QKeyCombination>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace bitvane::testing {

// The text an X server sends with the key, Alt or not.
inline QString TextOf(QKeyCombination key) {
  switch (key.key()) {
    case Qt::Key_Comma: return QStringLiteral(",");
    case Qt::Key_Period: return QStringLiteral(".");
    case Qt::Key_Space: return QStringLiteral(" ");
    case Qt::Key_Return: return QStringLiteral("\r");
    default: break;
  }
  if (key.key() >= Qt::Key_A && key.key() <= Qt::Key_Z) return QChar(u'a' + (key.key() - Qt::Key_A));
  return {};
}

// Presses and releases the key on the window as the platform does: the
// shortcut map sees it first, then the focused widget. `repeats` more presses
// follow as the key's auto-repeat.
inline void Press(QWidget* window, QKeyCombination key, int repeats = 0) {
  QWindow* handle = window->windowHandle();
  for (int i = 0; i <= repeats; ++i) {
    qt_handleKeyEvent(handle, QEvent::KeyPress, key.key(), key.keyboardModifiers(), TextOf(key), i > 0);
    QCoreApplication::processEvents();
  }
  qt_handleKeyEvent(handle, QEvent::KeyRelease, key.key(), key.keyboardModifiers(), TextOf(key));
  QCoreApplication::processEvents();
}

}  // namespace bitvane::testing
