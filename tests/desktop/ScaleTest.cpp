// SPDX-License-Identifier: MIT
// The window at the scale factor QT_SCALE_FACTOR gives it (CTest runs this
// once per factor): every control keeps its rectangle in device-independent
// pixels, and every caption and the longest value of every field fits the
// room it has, measured with the control's own font.
#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "WindowFixture.h"
#include "WindowLayout.h"
#include "support/WindowLooks.h"

using bitvane::testing::CaptionOf;
using bitvane::testing::CaptionRoom;
using bitvane::testing::DescribeRoom;
using bitvane::testing::TextRoom;
using bitvane::testing::Window;

namespace {

double ScaleFactor() {
  bool ok = false;
  const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
  return ok ? factor : 1.0;
}

}  // namespace

class ScaleTest : public QObject {
  Q_OBJECT

 private slots:
  void WindowIsScaledByTheFactor();
  void ControlsKeepTheirRectangles_data();
  void ControlsKeepTheirRectangles();
  void CaptionsFit_data();
  void CaptionsFit();
  void LongestValuesFitTheFields_data();
  void LongestValuesFitTheFields();
};

void ScaleTest::WindowIsScaledByTheFactor() {
  Window w;
  QCOMPARE(w->devicePixelRatioF(), ScaleFactor());
  QCOMPARE(w->size(), QSize(TForm1::kClientWidth, TForm1::kClientHeight));
  QCOMPARE(w->minimumSize(), w->maximumSize());
  const QSize pixels = w->grab().size();
  QCOMPARE(pixels, QSize(qRound(TForm1::kClientWidth * ScaleFactor()),
                         qRound(TForm1::kClientHeight * ScaleFactor())));
}

void ScaleTest::ControlsKeepTheirRectangles_data() {
  QTest::addColumn<QRect>("rect");
  for (const bitvane::testing::ControlLayout& c : bitvane::testing::kWindowLayout)
    QTest::newRow(c.name) << c.rect;
}

void ScaleTest::ControlsKeepTheirRectangles() {
  QFETCH(QRect, rect);
  Window w;
  const QWidget* control = w->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
  QVERIFY(control);
  if (qobject_cast<const QLabel*>(control) || qobject_cast<const QCheckBox*>(control)) {
    // They keep their place and height and reach right to the next control.
    QCOMPARE(control->pos(), rect.topLeft());
    QCOMPARE(control->height(), rect.height());
    QVERIFY(control->width() >= rect.width());
    QVERIFY(control->geometry().right() < TForm1::kClientWidth);
  } else {
    QCOMPARE(control->geometry(), rect);
  }
}

void ScaleTest::CaptionsFit_data() {
  QTest::addColumn<QString>("caption");
  for (const bitvane::testing::ControlLayout& c : bitvane::testing::kWindowLayout) {
    if (*c.caption && c.maxLength == 0) QTest::newRow(c.name) << QString::fromUtf8(c.caption);
  }
}

// Fractional font metrics, unrounded: at 1.25 and 1.5 glyph advances are not
// whole pixels, and a caption that needs 43.4 pixels does not fit in 43.
void ScaleTest::CaptionsFit() {
  QFETCH(QString, caption);
  Window w;
  const QWidget* control = w->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
  QVERIFY(control);
  QCOMPARE(CaptionOf(control), caption);
  const QRect room = CaptionRoom(control);
  const double width = QFontMetricsF(control->font()).horizontalAdvance(caption);
  QVERIFY2(width <= room.width(), qPrintable(DescribeRoom(control, width, room)));
  // The line of text, from the font's ascent to its descent, fits the height.
  const double height = QFontMetricsF(control->font()).height();
  QVERIFY2(height <= room.height(), qPrintable(DescribeRoom(control, height, room)));
}

void ScaleTest::LongestValuesFitTheFields_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("digits");  // what the field accepts
  QTest::addColumn<QString>("value");   // empty: the widest digit, as many as fit
  for (const char* field : {"BinF", "BinF2", "BinFRes"}) {
    QTest::addRow("%s all ones", field) << field << "01" << QString(32, u'1');
    QTest::addRow("%s widest", field) << field << "01" << QString();
  }
  for (const char* field : {"HexF", "HexF2", "HexFRes"}) {
    QTest::addRow("%s widest", field) << field << "0123456789ABCDEF" << QString();
  }
  for (const char* field : {"DecF", "DecF2", "DecFRes"}) {
    QTest::addRow("%s 4294967295", field) << field << "0123456789" << QStringLiteral("4294967295");
    QTest::addRow("%s widest", field) << field << "0123456789" << QString();
  }
}

void ScaleTest::LongestValuesFitTheFields() {
  QFETCH(QString, field);
  QFETCH(QString, digits);
  QFETCH(QString, value);
  Window w;
  const FieldEdit* edit = w.Field(qPrintable(field));
  QVERIFY(edit);
  const QFontMetricsF metrics(edit->font());
  if (value.isEmpty()) {
    const QChar widest = *std::max_element(digits.begin(), digits.end(), [&metrics](QChar a, QChar b) {
      return metrics.horizontalAdvance(a) < metrics.horizontalAdvance(b);
    });
    value = QString(edit->maxLength(), widest);
  }
  QCOMPARE(value.size(), edit->maxLength());
  // A line edit scrolls a text whose width, rounded, and one pixel for the
  // cursor do not fit its room.
  const QRect room = TextRoom(edit);
  const double width = metrics.horizontalAdvance(value);
  QVERIFY2(qRound(width) + 1 <= room.width(), qPrintable(DescribeRoom(edit, width, room)));
  QVERIFY2(metrics.height() <= room.height(), qPrintable(DescribeRoom(edit, metrics.height(), room)));
}

QTEST_MAIN(ScaleTest)
#include "ScaleTest.moc"
