// SPDX-License-Identifier: MIT
#include "FixedSizeOnWayland.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

FixedSizeOnWayland::FixedSizeOnWayland(QWidget& window, std::chrono::milliseconds answerTime)
    : QObject(&window), window_(window), handle_(window.windowHandle()), fixedSize_(window.maximumSize()) {
  answerTimer_.setSingleShot(true);
  answerTimer_.setInterval(answerTime);
  connect(&answerTimer_, &QTimer::timeout, this, &FixedSizeOnWayland::NoAnswer);
  if (!handle_) return;
  // The signal comes straight from the request, before the compositor has
  // answered; the state change event comes once its answer is applied.
  connect(handle_, &QWindow::windowStateChanged, this, &FixedSizeOnWayland::StateRequested);
  handle_->installEventFilter(this);
  window_.installEventFilter(this);
}

void FixedSizeOnWayland::InstallIfWayland(QWidget& window) {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return;
  new FixedSizeOnWayland(window, std::chrono::seconds(1));
}

bool FixedSizeOnWayland::eventFilter(QObject* watched, QEvent* event) {
  if (handle_ && watched == handle_ && event->type() == QEvent::WindowStateChange && event->spontaneous())
    StateApplied();
  else if (watched == &window_ && event->type() == QEvent::Paint)
    Painted();
  return false;
}

void FixedSizeOnWayland::StateRequested(Qt::WindowState state) {
  if (state != Qt::WindowMaximized || phase_ != Phase::Idle) return;
  window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  phase_ = Phase::AwaitingMaximised;
  answerTimer_.start();
}

void FixedSizeOnWayland::StateApplied() {
  const bool maximised = handle_->windowStates().testFlag(Qt::WindowMaximized);
  switch (phase_) {
    case Phase::Idle:
    case Phase::Restoring: return;
    case Phase::AwaitingMaximised:
      // Another configure may have crossed the request on its way: only the
      // maximised state answers it.
      if (!maximised) return;
      answerTimer_.stop();
      // The compositor holds the window to a frame of the maximised size
      // once the client has acknowledged that state: the normal state is
      // asked for only after such a frame has been painted (Painted), not
      // before. Painting may wait for the compositor's frame callback, and a
      // state changed meanwhile would make that frame the normal size.
      phase_ = Phase::Restoring;
      return;
    case Phase::AwaitingNormal:
      // A compositor that keeps the window maximised is obeyed: no new
      // request, and the maximum size stays lifted so that frames fit.
      // Queued: the size is fixed once the normal state is fully applied;
      // fixed in the middle of it, the window would already have the size
      // that the normal state gives it, and the window system would not
      // tell the compositor the window's new geometry.
      if (!maximised) QMetaObject::invokeMethod(this, &FixedSizeOnWayland::FixSize, Qt::QueuedConnection);
      return;
  }
}

void FixedSizeOnWayland::Painted() {
  // Queued: after the paint, and the frame it commits, are complete.
  if (phase_ == Phase::Restoring && window_.size() != fixedSize_)
    QMetaObject::invokeMethod(this, &FixedSizeOnWayland::AskForNormal, Qt::QueuedConnection);
}

void FixedSizeOnWayland::AskForNormal() {
  if (phase_ != Phase::Restoring) return;
  if (!handle_ || !handle_->windowStates().testFlag(Qt::WindowMaximized)) {
    FixSize();
    return;
  }
  phase_ = Phase::AwaitingNormal;
  handle_->setWindowStates(handle_->windowStates() & ~Qt::WindowMaximized);
}

void FixedSizeOnWayland::NoAnswer() {
  if (phase_ != Phase::AwaitingMaximised || !handle_) return;
  // The compositor ignored the request (as it may for a window that cannot
  // be resized): the window was never maximised, so its own state says so
  // again and it takes its fixed size back.
  handle_->setWindowStates(handle_->windowStates() & ~Qt::WindowMaximized);
  FixSize();
}

void FixedSizeOnWayland::FixSize() {
  phase_ = Phase::Idle;
  window_.setFixedSize(fixedSize_);
}
