// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <chrono>

class QWidget;
class QWindow;

// Keeps a fixed-size window at its size when Qt's own Wayland decoration
// maximises it. That decoration draws a maximise control whatever the window's
// flags and sends the request at once; a compositor that grants it (weston
// does) then expects a frame of the maximised size, and ends the connection if
// the window, clamped to its maximum size, commits a smaller one. So the
// window lifts its maximum size when the request goes out, obeys the
// maximised state for as long as the compositor holds it, asks for the normal
// state back as soon as it has painted one frame of the maximised size, and
// takes its fixed size again once it is normal.
class FixedSizeOnWayland final : public QObject {
  Q_OBJECT

 public:
  // `window` is a shown top-level widget whose minimum and maximum sizes are
  // equal; it owns the guard. `answerTime` is how long a maximise request may
  // go unanswered before the compositor counts as having ignored it.
  FixedSizeOnWayland(QWidget& window, std::chrono::milliseconds answerTime);

  // Watches `window` when the application runs on a Wayland platform; on any
  // other platform the window manager honours the fixed size by itself.
  static void InstallIfWayland(QWidget& window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Phase { Idle, AwaitingMaximised, Restoring, AwaitingNormal };

  void StateRequested(Qt::WindowState state);
  void StateApplied();
  void Painted();
  void AskForNormal();
  void NoAnswer();
  void FixSize();

  QWidget& window_;
  QPointer<QWindow> handle_;
  const QSize fixedSize_;
  QTimer answerTimer_;
  Phase phase_ = Phase::Idle;
};
