// SPDX-License-Identifier: MIT
// The start-up gate's yardstick, bench's baseline window, against the real
// window: the same caption, size and font, and control for control, in
// creation order, the same kind, place, size, frame, text and font weight.
// The baseline stays a copy of bare Qt widgets, so that it measures Qt
// alone; this test is what keeps the copy from drifting.
#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "BaselineWindow.h"
#include "WindowFixture.h"

using bitvane::testing::Window;

namespace {

QList<QWidget*> Controls(QWidget& window) {
  return window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}

// The kind of control, as the two windows' classes differ (FieldEdit).
QString KindOf(const QWidget* w) {
  if (qobject_cast<const QLabel*>(w)) return QStringLiteral("label");
  if (qobject_cast<const QLineEdit*>(w)) return QStringLiteral("edit");
  if (qobject_cast<const QPushButton*>(w)) return QStringLiteral("button");
  if (qobject_cast<const QCheckBox*>(w)) return QStringLiteral("check box");
  if (qobject_cast<const QFrame*>(w)) return QStringLiteral("panel");
  return QString::fromLatin1(w->metaObject()->className());
}

QString TextOf(const QWidget* w) {
  if (const auto* label = qobject_cast<const QLabel*>(w)) return label->text();
  if (const auto* edit = qobject_cast<const QLineEdit*>(w)) return edit->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
  return {};
}

}  // namespace

class BaselineTest : public QObject {
  Q_OBJECT

 private slots:
  void WindowHasTheSameCaptionSizeAndFont();
  void ControlsMatchTheWindowsInOrder_data();
  void ControlsMatchTheWindowsInOrder();
};

void BaselineTest::WindowHasTheSameCaptionSizeAndFont() {
  Window w;
  QWidget baseline;
  BuildBaselineWindow(baseline);
  QCOMPARE(baseline.windowTitle(), w->windowTitle());
  QCOMPARE(baseline.size(), w->size());
  QCOMPARE(baseline.minimumSize(), w->minimumSize());
  QCOMPARE(baseline.maximumSize(), w->maximumSize());
  QCOMPARE(baseline.font().families(), w->font().families());
  QCOMPARE(baseline.font().pixelSize(), w->font().pixelSize());
  QCOMPARE(Controls(baseline).size(), Controls(*w).size());
}

void BaselineTest::ControlsMatchTheWindowsInOrder_data() {
  QTest::addColumn<int>("index");
  Window w;
  const QList<QWidget*> controls = Controls(*w);
  for (int i = 0; i < controls.size(); ++i) QTest::newRow(qPrintable(controls[i]->objectName())) << i;
}

void BaselineTest::ControlsMatchTheWindowsInOrder() {
  QFETCH(int, index);
  Window w;
  QWidget baseline;
  BuildBaselineWindow(baseline);
  const QList<QWidget*> controls = Controls(*w);
  const QList<QWidget*> copies = Controls(baseline);
  QVERIFY(index < copies.size());
  const QWidget* control = controls[index];
  const QWidget* copy = copies[index];

  QCOMPARE(KindOf(copy), KindOf(control));
  if (KindOf(control) == QLatin1String("label") || KindOf(control) == QLatin1String("check box")) {
    // The window's labels and check box grow to the right to show all their
    // text; the baseline's keep the width they are designed with.
    QCOMPARE(copy->pos(), control->pos());
    QCOMPARE(copy->height(), control->height());
    QVERIFY(copy->width() <= control->width());
  } else {
    QCOMPARE(copy->geometry(), control->geometry());
  }
  QCOMPARE(TextOf(copy), TextOf(control));
  QCOMPARE(copy->font().bold(), control->font().bold());
  if (const auto* frame = qobject_cast<const QFrame*>(control)) {
    const auto* copyFrame = qobject_cast<const QFrame*>(copy);
    QCOMPARE(copyFrame->frameShape(), frame->frameShape());
    QCOMPARE(copyFrame->frameShadow(), frame->frameShadow());
    QCOMPARE(copyFrame->lineWidth(), frame->lineWidth());
  }
  if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
    const auto* copyEdit = qobject_cast<const QLineEdit*>(copy);
    QCOMPARE(copyEdit->maxLength(), edit->maxLength());
    QCOMPARE(copyEdit->isReadOnly(), edit->isReadOnly());
  }
}

QTEST_MAIN(BaselineTest)
#include "BaselineTest.moc"
