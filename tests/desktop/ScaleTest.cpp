// SPDX-License-Identifier: MIT
// The window at the scale factor QT_SCALE_FACTOR gives it (CTest runs this
// once per factor): every control keeps its rectangle in device-independent
// pixels, and every caption and the longest value of every field fits the
// room it has, measured with the control's own font.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "WindowFixture.h"
#include "WindowLayout.h"
#include "support/WindowLooks.h"

using bitvane::testing::CaptionMisfit;
using bitvane::testing::ValueMisfit;
using bitvane::testing::WidestValue;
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
  // QCOMPARE compares doubles approximately, so a factor such as 1.1 need not match bit for bit.
  QCOMPARE(w->devicePixelRatioF(), ScaleFactor());
  QCOMPARE(w->size(), QSize(TForm1::kClientWidth, TForm1::kClientHeight));
  QCOMPARE(w->minimumSize(), w->maximumSize());
  // A grabbed pixmap reports its size in device pixels, unlike the widget's own size() above. Each
  // side is scaled and rounded by itself: a side of 301 at factor 1.5 gives 451.5, which qRound
  // takes to 452.
  const QSize pixels = w->grab().size();
  QCOMPARE(pixels, QSize(qRound(TForm1::kClientWidth * ScaleFactor()),
                         qRound(TForm1::kClientHeight * ScaleFactor())));
}

// Each row is named after its control, and the test finds the widget by that row name, so the
// names in kWindowLayout must equal the widgets' object names.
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
    // The listed width is only a lower bound here, while the height stays exact. right() is x +
    // width - 1, so a control that ends flush with the window's edge has right() equal to
    // kClientWidth - 1 and still passes.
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
    // Entries with an empty caption or a non-zero maxLength get no row.
    if (*c.caption && c.maxLength == 0) QTest::newRow(c.name) << QString::fromUtf8(c.caption);
  }
}

void ScaleTest::CaptionsFit() {
  QFETCH(QString, caption);
  Window w;
  const QWidget* control = w->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
  QVERIFY(control);
  // An empty result means the caption fits; otherwise the text becomes the failure message.
  const QString misfit = CaptionMisfit(control, caption);
  QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
}

void ScaleTest::LongestValuesFitTheFields_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("digits");  // what the field accepts
  QTest::addColumn<QString>("value");   // empty: the widest digit, as many as fit
  // Digits can differ in width in a proportional font, so the largest value, 32 ones, need not be
  // the widest text; the second row covers that case.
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
  // The widest value depends on the field's font, so it is worked out here, once the window
  // exists, and not in the data rows.
  if (value.isEmpty()) value = WidestValue(edit, digits);
  // Guards the measurement itself: a value shorter than the field accepts would prove too little.
  // The fixed rows thus tie maxLength to 32 for the binary fields and 10 for the decimal ones.
  QCOMPARE(value.size(), edit->maxLength());
  const QString misfit = ValueMisfit(edit, value);
  QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
}

QTEST_MAIN(ScaleTest)
#include "ScaleTest.moc"
