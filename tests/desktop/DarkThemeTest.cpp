// SPDX-License-Identifier: MIT
// The window under a dark palette, applied to the application before the
// window is built as a platform theme applies it, and under Qt's default light
// one: every text is readable against what is painted behind it, and the
// window's own colours come from the palette in force.
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QTest>

#include "WindowFixture.h"
#include "WindowLayout.h"
#include "support/WindowLooks.h"

using bitvane::testing::CaptionedControls;
using bitvane::testing::ContrastRatio;
using bitvane::testing::Unreadable;
using bitvane::testing::Window;

namespace {

// A dark palette of the kind dark desktop themes hand to Qt. Its buttons are
// a shade lighter than its windows, as in most such themes, so that a face
// painted with the wrong role shows.
QPalette DarkPalette() {
  const QColor window(0x35, 0x35, 0x35);
  const QColor button(0x3c, 0x3c, 0x3c);
  const QColor base(0x24, 0x24, 0x24);
  const QColor text(0xee, 0xee, 0xee);
  const QColor disabledText(0x80, 0x80, 0x80);
  QPalette dark(text, button, button.lighter(150), button.darker(200), button.darker(130), text, Qt::white,
                base, window);
  dark.setColor(QPalette::AlternateBase, window);
  dark.setColor(QPalette::ToolTipBase, base);
  dark.setColor(QPalette::ToolTipText, text);
  dark.setColor(QPalette::PlaceholderText, disabledText);
  dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
  dark.setColor(QPalette::HighlightedText, Qt::white);
  dark.setColor(QPalette::Link, QColor(0x5c, 0xa8, 0xf5));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    dark.setColor(QPalette::Disabled, role, disabledText);
  }
  return dark;
}

}  // namespace

class DarkThemeTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanup();
  void ContrastRatioIsWcags_data();
  void ContrastRatioIsWcags();
  void EveryTextIsReadable_data();
  void EveryTextIsReadable();
  void WindowFaceIsThePalettesButtonColour_data();
  void WindowFaceIsThePalettesButtonColour();
  void FollowsAPaletteChangeAfterStart();

 private:
  QPalette PaletteNamed(const QString& name) const { return name == u"dark" ? DarkPalette() : light_; }

  QPalette light_;
};

void DarkThemeTest::initTestCase() { light_ = QApplication::palette(); }

void DarkThemeTest::cleanup() { QApplication::setPalette(light_); }

void DarkThemeTest::ContrastRatioIsWcags_data() {
  QTest::addColumn<QColor>("a");
  QTest::addColumn<QColor>("b");
  QTest::addColumn<double>("ratio");
  QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
  QTest::newRow("the same colour") << QColor(0x35, 0x35, 0x35) << QColor(0x35, 0x35, 0x35) << 1.0;
  // #767676 is the lightest grey that reaches 4.5:1 on white.
  QTest::newRow("grey 767676 on white") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.54;
  QTest::newRow("grey 777777 on white") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.48;
}

void DarkThemeTest::ContrastRatioIsWcags() {
  QFETCH(QColor, a);
  QFETCH(QColor, b);
  QFETCH(double, ratio);
  QVERIFY2(qAbs(ContrastRatio(a, b) - ratio) < 0.01, qPrintable(QString::number(ContrastRatio(a, b))));
  QCOMPARE(ContrastRatio(a, b), ContrastRatio(b, a));
}

void DarkThemeTest::EveryTextIsReadable_data() {
  QTest::addColumn<QString>("palette");
  QTest::addColumn<QString>("control");
  for (const char* palette : {"dark", "light"}) {
    for (const QString& control : CaptionedControls()) {
      QTest::addRow("%s %s", palette, qPrintable(control)) << QString::fromLatin1(palette) << control;
    }
  }
}

void DarkThemeTest::EveryTextIsReadable() {
  QFETCH(QString, palette);
  QFETCH(QString, control);
  QApplication::setPalette(PaletteNamed(palette));
  Window w;
  const QWidget* widget = w->findChild<QWidget*>(control);
  QVERIFY(widget);
  const QString problem = Unreadable(widget, w->grab().toImage(), w->devicePixelRatio());
  QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void DarkThemeTest::WindowFaceIsThePalettesButtonColour_data() {
  QTest::addColumn<QString>("palette");
  QTest::newRow("dark") << QStringLiteral("dark");
  QTest::newRow("light") << QStringLiteral("light");
}

// Between the controls the window shows the palette's button colour.
void DarkThemeTest::WindowFaceIsThePalettesButtonColour() {
  QFETCH(QString, palette);
  QApplication::setPalette(PaletteNamed(palette));
  Window w;
  const QColor button = PaletteNamed(palette).color(QPalette::Active, QPalette::Button);
  const QImage pixels = w->grab().toImage();
  for (QPoint free : {QPoint(1, 1), QPoint(TForm1::kClientWidth - 2, TForm1::kClientHeight - 2)}) {
    QCOMPARE(pixels.pixelColor(free).name(), button.name());
  }
}

void DarkThemeTest::FollowsAPaletteChangeAfterStart() {
  Window w;
  QApplication::setPalette(DarkPalette());
  // The application hands the change to its widgets through posted events.
  QCoreApplication::processEvents();
  const QImage pixels = w->grab().toImage();
  QCOMPARE(pixels.pixelColor(1, 1).name(), DarkPalette().color(QPalette::Active, QPalette::Button).name());
  for (const QString& control : CaptionedControls()) {
    const QString problem = Unreadable(w->findChild<QWidget*>(control), pixels, w->devicePixelRatio());
    QVERIFY2(problem.isEmpty(), qPrintable(control + QStringLiteral(": ") + problem));
  }
}

QTEST_MAIN(DarkThemeTest)
#include "DarkThemeTest.moc"
