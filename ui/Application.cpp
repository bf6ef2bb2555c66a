// SPDX-License-Identifier: MIT
#include "Application.h"

#include <cstdio>
#include <exception>

#include "Dialogs.h"

Application::Application(int& argc, char** argv, bitvane::ErrorSink& errors)
    : QApplication(argc, argv), errors_(errors) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    Report(error.what());
  } catch (...) {
    Report("Unexpected error");
  }
  return false;
}

void Application::Report(const char* message) noexcept {
  try {
    errors_.ShowError(message);
  } catch (...) {
    // A failing dialog must not take the event loop down, nor lose the error.
    std::fprintf(stderr, "bitvane: %s\n", message);
  }
}
