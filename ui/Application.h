// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>

namespace bitvane {
class ErrorSink;
}

// The application object. Its event dispatch is the last line of defence:
// an exception that escapes an event handler is shown in the error dialog and
// the event loop goes on.
class Application final : public QApplication {
  Q_OBJECT

 public:
  Application(int& argc, char** argv, bitvane::ErrorSink& errors);

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  void Report(const char* message) noexcept;

  bitvane::ErrorSink& errors_;
};
