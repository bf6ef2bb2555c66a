// SPDX-License-Identifier: MIT
// The real window as Windows draws it, with the windows platform plugin and
// the style Qt picks for the system: one look per run, set in the registry
// before the program starts (run_looks.sh) and named by the environment:
//   BITVANE_LOOKS_STYLE   the style the system's version brings (windowsvista, windows11)
//   BITVANE_LOOKS_SCHEME  the apps' theme the registry asks for (light, dark)
//   BITVANE_LOOKS_SCALE   the scale its DPI gives (1, 1.5)
//   BITVANE_LOOKS_FACE    the window's face expected (light, dark): light where
//                         the style cannot draw dark
//   BITVANE_LOOKS_SHOT    the PNG to write the window's picture to
// In every look each caption is whole, each text readable against what is
// painted behind it, the window's fixed size grown with the scale and every
// control inside it.
#include <windows.h>

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>
#include <QTest>
#include <memory>

#include "WindowFixture.h"
#include "WindowLayout.h"
#include "support/WindowLooks.h"

using bitvane::testing::CaptionedControls;
using bitvane::testing::CaptionMisfit;
using bitvane::testing::ContrastRatio;
using bitvane::testing::kWindowLayout;
using bitvane::testing::Unreadable;
using bitvane::testing::ValueMisfit;
using bitvane::testing::WidestValue;
using bitvane::testing::Window;

namespace {

QString Setting(const char* name) {
  const QString value = qEnvironmentVariable(name);
  if (value.isEmpty()) qFatal("%s is not set: run this test through run_looks.sh", name);
  return value;
}

// Dark or light, as a colour's luminance lies below or above the middle grey
// that contrasts as much with black as with white.
bool IsDark(const QColor& colour) {
  return ContrastRatio(colour, Qt::white) > ContrastRatio(colour, Qt::black);
}

QString Name(const QColor& colour) { return colour.name(QColor::HexArgb); }

// The digits a field of that length takes.
QString DigitsFor(int maxLength) {
  switch (maxLength) {
    case 32: return QStringLiteral("01");
    case 8: return QStringLiteral("0123456789ABCDEF");
    default: return QStringLiteral("0123456789");
  }
}

}  // namespace

class LooksTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void TheLookAskedForIsInForce();
  void FixedSizeGrowsWithTheScale();
  void ControlsStayInsideTheWindow_data();
  void ControlsStayInsideTheWindow();
  void CaptionsAreWhole_data();
  void CaptionsAreWhole();
  void LongestValuesShowWhole_data();
  void LongestValuesShowWhole();
  void EveryTextIsReadable_data();
  void EveryTextIsReadable();
  void OneFaceThroughout();

 private:
  QWidget* Control(const QString& name) const { return (*window_)->findChild<QWidget*>(name); }

  std::unique_ptr<Window> window_;
  QImage pixels_;
  qreal scale_ = 1;
};

void LooksTest::initTestCase() {
  scale_ = Setting("BITVANE_LOOKS_SCALE").toDouble();
  window_ = std::make_unique<Window>();
  QVERIFY(QTest::qWaitForWindowExposed(&**window_));
  pixels_ = (*window_)->grab().toImage();
  // The picture is kept whatever the checks find: it is what shows a failure.
  QVERIFY(pixels_.save(Setting("BITVANE_LOOKS_SHOT")));
}

void LooksTest::cleanupTestCase() { window_.reset(); }

// The registry's values have reached Qt: otherwise every look would be the
// same and the other checks would pass for the wrong reason.
void LooksTest::TheLookAskedForIsInForce() {
  QCOMPARE(QApplication::style()->name(), Setting("BITVANE_LOOKS_STYLE"));
  const Qt::ColorScheme scheme =
      Setting("BITVANE_LOOKS_SCHEME") == u"dark" ? Qt::ColorScheme::Dark : Qt::ColorScheme::Light;
  QCOMPARE(QGuiApplication::styleHints()->colorScheme(), scheme);
  QCOMPARE((*window_)->devicePixelRatio(), scale_);
}

void LooksTest::FixedSizeGrowsWithTheScale() {
  TForm1& form = **window_;
  QCOMPARE(form.size(), QSize(TForm1::kClientWidth, TForm1::kClientHeight));
  QCOMPARE(form.minimumSize(), form.maximumSize());
  const QSize pixels(qRound(TForm1::kClientWidth * scale_), qRound(TForm1::kClientHeight * scale_));
  RECT client{};
  QVERIFY(GetClientRect(reinterpret_cast<HWND>(form.winId()), &client));
  QCOMPARE(QSize(client.right - client.left, client.bottom - client.top), pixels);
  QCOMPARE(pixels_.size(), pixels);
}

void LooksTest::ControlsStayInsideTheWindow_data() {
  QTest::addColumn<QString>("control");
  for (const bitvane::testing::ControlLayout& c : kWindowLayout) {
    QTest::newRow(c.name) << QString::fromLatin1(c.name);
  }
}

void LooksTest::ControlsStayInsideTheWindow() {
  QFETCH(QString, control);
  const QWidget* widget = Control(control);
  QVERIFY(widget);
  QVERIFY2((*window_)->rect().contains(widget->geometry()), qPrintable(QStringLiteral("%1 at %2,%3 %4 x %5")
                                                                           .arg(control)
                                                                           .arg(widget->x())
                                                                           .arg(widget->y())
                                                                           .arg(widget->width())
                                                                           .arg(widget->height())));
  // The check box's box is drawn inside it, not cut at its edges.
  if (const auto* check = qobject_cast<const QCheckBox*>(widget)) {
    const QStyleOptionButton option = bitvane::testing::ButtonOption(check);
    const QRect box = check->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, check);
    QVERIFY2(check->rect().contains(box), qPrintable(QStringLiteral("its box %1,%2 %3 x %4 in %5 x %6")
                                                         .arg(box.x())
                                                         .arg(box.y())
                                                         .arg(box.width())
                                                         .arg(box.height())
                                                         .arg(check->width())
                                                         .arg(check->height())));
  }
}

void LooksTest::CaptionsAreWhole_data() {
  QTest::addColumn<QString>("caption");
  for (const bitvane::testing::ControlLayout& c : kWindowLayout) {
    if (*c.caption && c.maxLength == 0) QTest::newRow(c.name) << QString::fromUtf8(c.caption);
  }
}

void LooksTest::CaptionsAreWhole() {
  QFETCH(QString, caption);
  const QWidget* control = Control(QString::fromLatin1(QTest::currentDataTag()));
  QVERIFY(control);
  const QString misfit = CaptionMisfit(control, caption);
  QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
}

void LooksTest::LongestValuesShowWhole_data() {
  QTest::addColumn<QString>("field");
  for (const bitvane::testing::ControlLayout& c : kWindowLayout) {
    if (c.maxLength > 0) QTest::newRow(c.name) << QString::fromLatin1(c.name);
  }
}

void LooksTest::LongestValuesShowWhole() {
  QFETCH(QString, field);
  const auto* edit = qobject_cast<const QLineEdit*>(Control(field));
  QVERIFY(edit);
  const QString misfit = ValueMisfit(edit, WidestValue(edit, DigitsFor(edit->maxLength())));
  QVERIFY2(misfit.isEmpty(), qPrintable(misfit));
}

void LooksTest::EveryTextIsReadable_data() {
  QTest::addColumn<QString>("control");
  for (const QString& control : CaptionedControls()) QTest::newRow(qPrintable(control)) << control;
}

void LooksTest::EveryTextIsReadable() {
  QFETCH(QString, control);
  const QWidget* widget = Control(control);
  QVERIFY(widget);
  const QString problem = Unreadable(widget, pixels_, scale_);
  QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// The window is light or dark as a whole: its face, the fields and the
// buttons, and the palette the controls paint their text with. A style that
// cannot draw dark keeps all of it light.
void LooksTest::OneFaceThroughout() {
  const bool dark = Setting("BITVANE_LOOKS_FACE") == u"dark";
  const QColor face = pixels_.pixelColor(1, 1);
  QVERIFY2(IsDark(face) == dark, qPrintable(QStringLiteral("the face is %1").arg(Name(face))));
  for (const QString& name : CaptionedControls()) {
    const QWidget* control = Control(name);
    const QPoint at = (QPointF(bitvane::testing::BackgroundPoint(control)) * scale_).toPoint();
    const QColor painted = pixels_.pixelColor(at);
    QVERIFY2(IsDark(painted) == dark,
             qPrintable(QStringLiteral("%1 is painted %2").arg(name, Name(painted))));
    const std::optional<bitvane::testing::Painting> painting = bitvane::testing::PaintingOf(control);
    QVERIFY(painting);
    const QColor text = control->palette().color(QPalette::Active, painting->text);
    QVERIFY2(IsDark(text) != dark, qPrintable(QStringLiteral("%1's text is %2").arg(name, Name(text))));
  }
}

QTEST_MAIN(LooksTest)
#include "LooksTest.moc"
