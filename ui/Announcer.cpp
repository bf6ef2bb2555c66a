// SPDX-License-Identifier: MIT
#include "Announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QtGlobal>

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Only before Qt 6.8 is there a notification, and so an accessible class for it.
namespace {

// The announcer as assistive technology sees it: a notification whose name is
// the phrase.
class AnnouncerAccessible final : public QAccessibleWidget {
 public:
  explicit AnnouncerAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Notification) {}
};

QAccessibleInterface* AnnouncerInterface(const QString& className, QObject* object) {
  if (className != QLatin1String(Announcer::staticMetaObject.className())) return nullptr;
  auto* widget = qobject_cast<QWidget*>(object);
  return widget ? new AnnouncerAccessible(widget) : nullptr;
}

}  // namespace
#endif

Announcer::Listener Announcer::listener_ = nullptr;

bool Announcer::Listening() { return listener_ || QAccessible::isActive(); }

void Announcer::InstallListener(Listener listener) { listener_ = listener; }

void Announcer::Say(QWidget& window, const QString& phrase) {
  if (!Listening()) return;
  if (listener_) listener_(phrase);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  QAccessibleAnnouncementEvent event(&window, phrase);
  QAccessible::updateAccessibility(&event);
#else
  Of(window).Show(phrase);
#endif
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
Announcer& Announcer::Of(QWidget& window) {
  if (auto* existing = window.findChild<Announcer*>(QString(), Qt::FindDirectChildrenOnly)) return *existing;
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(AnnouncerInterface);
    return true;
  }();
  Q_UNUSED(factoryInstalled);
  return *new Announcer(window);
}

// No room on the window: the phrase is for the ear and the braille display.
Announcer::Announcer(QWidget& window) : QWidget(&window) {
  setObjectName(QStringLiteral("Announcer"));
  setGeometry(0, 0, 0, 0);
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Hiding and showing again tells the screen reader that the notification has
// appeared, even when the phrase is the one it said last.
void Announcer::Show(const QString& phrase) {
  hide();
  setAccessibleName(phrase);
  show();
}
#endif
