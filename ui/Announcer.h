// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QWidget>

// Says a short phrase to assistive technology without moving the focus: what
// an operation wrote into fields the user is not in, or the new state of a
// control the user did not focus. Nothing is made or sent while no assistive
// technology is listening.
//
// With Qt 6.8 and later the phrase goes out as the platform's announcement.
// Before that, AT-SPI has no announcement: the phrase becomes the name of a
// notification (an invisible child of the window, made on first use) that is
// shown anew for each phrase, and screen readers speak a notification when it
// is shown.
class Announcer final : public QWidget {
  Q_OBJECT

 public:
  // Whether anyone would hear an announcement: build the phrase only then.
  static bool Listening();
  // Says `phrase` on behalf of `window`, if anyone is listening.
  static void Say(QWidget& window, const QString& phrase);

  // For tests, where no assistive technology can listen: every phrase also
  // goes to `listener`, and is said as though one did. nullptr uninstalls.
  using Listener = void (*)(const QString& phrase);
  static void InstallListener(Listener listener);

 private:
  explicit Announcer(QWidget& window);
  static Announcer& Of(QWidget& window);
  void Show(const QString& phrase);

  static Listener listener_;
};
