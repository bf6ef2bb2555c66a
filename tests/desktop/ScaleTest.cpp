// SPDX-License-Identifier: MIT
// The window at the scale factor QT_SCALE_FACTOR gives it (CTest runs this
// once per factor): every control keeps its rectangle in device-independent
// pixels, and every caption and the longest value of every field fits the
// room it has, measured with the control's own font.
#include <QCheckBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QTest>
#include <cmath>

#include "WindowFixture.h"
#include "WindowLayout.h"

using bitvane::testing::Window;

namespace {

double ScaleFactor() {
  bool ok = false;
  const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
  return ok ? factor : 1.0;
}

// The room a line edit draws its text in: inside its frame and text margins,
// less the two pixels it keeps clear at either end.
QRect TextRoom(const QLineEdit* field) {
  constexpr int kLineEditMargin = 2;
  QStyleOptionFrame option;
  option.initFrom(field);
  option.rect = field->contentsRect();
  option.lineWidth =
      field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
  option.state |= QStyle::State_Sunken;
  if (field->isReadOnly()) option.state |= QStyle::State_ReadOnly;
  const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
  return contents.marginsRemoved(field->textMargins()).adjusted(kLineEditMargin, 0, -kLineEditMargin, 0);
}

QStyleOptionButton ButtonOption(const QAbstractButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  option.text = button->text();
  if (const auto* push = qobject_cast<const QPushButton*>(button); push && push->autoDefault()) {
    option.features |= QStyleOptionButton::AutoDefaultButton;
  }
  return option;
}

// The room the control's style gives its caption.
QRect CaptionRoom(const QWidget* control) {
  if (const auto* button = qobject_cast<const QPushButton*>(control)) {
    const QStyleOptionButton option = ButtonOption(button);
    return control->style()->subElementRect(QStyle::SE_PushButtonContents, &option, control);
  }
  if (const auto* check = qobject_cast<const QCheckBox*>(control)) {
    const QStyleOptionButton option = ButtonOption(check);
    return control->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, control);
  }
  return control->contentsRect();
}

QString CaptionOf(const QWidget* control) {
  if (const auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  return {};
}

QString Describe(const QWidget* control, double needed, const QRectF& room) {
  return QStringLiteral("%1 in %2: needs %3, has %4 x %5 at %6,%7")
      .arg(control->objectName(), QFontInfo(control->font()).family())
      .arg(needed, 0, 'f', 2)
      .arg(room.width())
      .arg(room.height())
      .arg(room.left())
      .arg(room.top());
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
  QVERIFY2(width <= room.width(), qPrintable(Describe(control, width, room)));
  // The line of text, from the font's ascent to its descent, fits the height.
  const double height = QFontMetricsF(control->font()).height();
  QVERIFY2(height <= room.height(), qPrintable(Describe(control, height, room)));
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
  QVERIFY2(qRound(width) + 1 <= room.width(), qPrintable(Describe(edit, width, room)));
  QVERIFY2(metrics.height() <= room.height(), qPrintable(Describe(edit, metrics.height(), room)));
}

QTEST_MAIN(ScaleTest)
#include "ScaleTest.moc"
