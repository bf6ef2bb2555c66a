// SPDX-License-Identifier: MIT
// The yardstick for start-up and memory: a bare Qt Widgets window with the
// calculator's 35 controls at their places and sizes, its size, caption and
// font, and no logic at all (BaselineWindow.h).
#include <QApplication>
#include <QWidget>

#include "BaselineWindow.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Baseline"));

  QWidget window;
  BuildBaselineWindow(window);
  window.show();
  return QApplication::exec();
}
