// SPDX-License-Identifier: MIT
// The window as the user first sees it: layout, captions, fonts, tab order,
// start-up state and what a screen reader hears.
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "WindowFixture.h"

using bitvane::testing::Window;

class WindowTest : public QObject {
  Q_OBJECT

 private slots:
  void ControlsSitWhereTheLayoutPutsThem_data();
  void ControlsSitWhereTheLayoutPutsThem();
  void WindowIsFixedSizeWithoutMaximise();
  void WindowUsesSmallSansSerifFont();
  void FieldsReadRightToLeftAndOthersLeftToRight();
  void LongestValuesFitTheirFields_data();
  void LongestValuesFitTheirFields();
  void FieldsRefuseDrops();
  void StartsWithZerosAndTheFocusInHexFSelected();
  void TypingAAtStartReplacesTheZero();
  void TabVisitsControlsInOrder();
  void BacktabVisitsControlsInReverse();
  void FocusByTabSelectsAllButAClickOnlyPlacesTheCaret();
  void ControlsHaveAccessibleNames_data();
  void ControlsHaveAccessibleNames();
};

void WindowTest::ControlsSitWhereTheLayoutPutsThem_data() {
  QTest::addColumn<QRect>("rect");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<int>("maxLength");  // 0: not a field
  QTest::addColumn<bool>("upperCase");
  QTest::addColumn<bool>("readOnly");

  const auto row = [](const char* name, QRect rect, const char* caption, bool bold = false, int maxLength = 0,
                      bool upper = false, bool readOnly = false) {
    QTest::newRow(name) << rect << QString::fromUtf8(caption) << bold << maxLength << upper << readOnly;
  };
  row("Label1", {19, 27, 44, 13}, "Reg 1 =", true);
  row("Label2", {19, 54, 44, 13}, "Reg 2 =", true);
  row("Label3", {5, 87, 58, 13}, "Reg Res =", true);
  row("Label4", {171, 5, 19, 13}, "BIN", true);
  row("Label5", {344, 5, 21, 13}, "HEX", true);
  row("Label6", {472, 5, 21, 13}, "DEC", true);
  row("Label7", {588, 5, 100, 13}, "Операции сдвига", true);
  row("HexF", {288, 24, 121, 21}, "0", false, 8, true);
  row("AddBut", {90, 120, 75, 25}, "ADD");
  row("BinF", {72, 24, 210, 21}, "0", false, 32);
  row("DecF", {415, 24, 121, 21}, "0", false, 10);
  row("HexF2", {288, 51, 121, 21}, "0", false, 8, true);
  row("BinF2", {72, 51, 210, 21}, "0", false, 32);
  row("DecF2", {415, 51, 121, 21}, "0", false, 10);
  row("HexFRes", {288, 84, 121, 21}, "0", false, 8, true, true);
  row("BinFRes", {72, 84, 210, 21}, "0", false, 32, false, true);
  row("DecFRes", {415, 84, 121, 21}, "0", false, 10, false, true);
  row("SHLBut", {542, 24, 47, 21}, "<<SHL");
  row("SHRBut", {589, 24, 47, 21}, "SHR>>");
  row("SubBut", {171, 120, 75, 25}, "SUB");
  row("OrBut", {300, 120, 75, 25}, "OR");
  row("AndBut", {381, 120, 75, 25}, "AND");
  row("XorBut", {462, 120, 75, 25}, "XOR");
  row("Shl2But", {542, 51, 47, 21}, "<<SHL");
  row("Shr2But", {589, 51, 47, 21}, "SHR>>");
  row("RolBut", {641, 24, 49, 21}, "<<ROL");
  row("RorBut", {690, 24, 49, 21}, "ROR>>");
  row("Rol2But", {641, 51, 49, 21}, "<<ROL");
  row("Ror2But", {690, 51, 49, 21}, "ROR>>");
  row("Panel1", {72, 75, 465, 5}, "");
  row("CheckReg", {575, 124, 130, 17}, "Результат в Reg 1", true);
  row("Panel2", {3, 112, 736, 4}, "");
  row("Panel3", {8, 120, 65, 27}, "");
  row("Panel4", {273, 119, 9, 25}, "");
  row("Panel5", {555, 119, 9, 25}, "");
}

void WindowTest::ControlsSitWhereTheLayoutPutsThem() {
  QFETCH(QRect, rect);
  QFETCH(QString, caption);
  QFETCH(bool, bold);
  QFETCH(int, maxLength);
  QFETCH(bool, upperCase);
  QFETCH(bool, readOnly);
  Window w;
  auto* control = w->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
  QVERIFY(control);
  QCOMPARE(control->parentWidget(), &*w);

  const bool mayGrow = qobject_cast<QLabel*>(control) || qobject_cast<QCheckBox*>(control);
  if (mayGrow) {
    // Labels and the check box keep their place and grow to the right to show all their text.
    QCOMPARE(control->pos(), rect.topLeft());
    QCOMPARE(control->height(), rect.height());
    QVERIFY(control->width() >= rect.width());
    QVERIFY2(control->width() >= control->sizeHint().width(), "text clipped");
    QVERIFY(control->geometry().right() < TForm1::kClientWidth);
  } else {
    QCOMPARE(control->geometry(), rect);
  }
  QCOMPARE(control->font().bold(), bold);

  if (auto* label = qobject_cast<QLabel*>(control)) QCOMPARE(label->text(), caption);
  if (auto* button = qobject_cast<QAbstractButton*>(control)) QCOMPARE(button->text(), caption);
  if (auto* field = qobject_cast<FieldEdit*>(control)) {
    QCOMPARE(field->text(), caption);
    QCOMPARE(field->maxLength(), maxLength);
    QCOMPARE(field->isReadOnly(), readOnly);
    QCOMPARE(field->validator() != nullptr, upperCase);
  } else {
    QCOMPARE(maxLength, 0);
  }
  if (auto* panel = qobject_cast<QFrame*>(control); panel && !qobject_cast<QLabel*>(control)) {
    if (!qobject_cast<FieldEdit*>(control)) {
      QVERIFY(panel->frameShape() != QFrame::NoFrame);
      QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
    }
  }
}

void WindowTest::WindowIsFixedSizeWithoutMaximise() {
  Window w;
  QCOMPARE(w->windowTitle(), QStringLiteral("Bitvane v0.1"));
  QCOMPARE(w->size(), QSize(742, 149));
  QCOMPARE(w->minimumSize(), QSize(742, 149));
  QCOMPARE(w->maximumSize(), QSize(742, 149));
  const Qt::WindowFlags flags = w->windowFlags();
  QVERIFY(flags.testFlag(Qt::WindowTitleHint));
  QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
  QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
  QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  QCOMPARE(w->palette().color(QPalette::Window), w->palette().color(QPalette::Button));
  const QRect screen = w->screen()->availableGeometry();
  // Centred up to the frame the platform adds around the client area.
  QVERIFY((w->geometry().center() - screen.center()).manhattanLength() <= 30);
}

void WindowTest::WindowUsesSmallSansSerifFont() {
  Window w;
  QCOMPARE(w->font().pixelSize(), 11);
  QCOMPARE(w->font().families().value(0), QStringLiteral("Tahoma"));
  // Whatever family stands in for Tahoma must show the Russian captions.
  QVERIFY(QFontMetrics(w->font()).inFont(QChar(u'Ж')));
  QVERIFY(!w->HexF->font().bold());
}

void WindowTest::FieldsReadRightToLeftAndOthersLeftToRight() {
  Window w;
  for (FieldEdit* field : w->findChildren<FieldEdit*>()) {
    QCOMPARE(field->layoutDirection(), Qt::RightToLeft);
    QVERIFY(field->alignment().testFlag(Qt::AlignRight));
    QVERIFY(field->alignment().testFlag(Qt::AlignAbsolute));
  }
  for (QWidget* other : std::initializer_list<QWidget*>{w->AddBut, w->Ror2But, w->CheckReg, w->Label7}) {
    QCOMPARE(other->layoutDirection(), Qt::LeftToRight);
  }
}

void WindowTest::LongestValuesFitTheirFields_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("BinF") << QString(32, u'0');
  QTest::newRow("HexF") << QStringLiteral("DDDDDDDD");
  QTest::newRow("DecF") << QStringLiteral("4444444444");
}

// Nothing a register can hold is scrolled out of sight.
void WindowTest::LongestValuesFitTheirFields() {
  QFETCH(QString, text);
  Window w;
  FieldEdit* field = w.Field(QTest::currentDataTag());
  constexpr int kFrameAndMargin = 2 * (2 + 2);
  QVERIFY2(QFontMetrics(field->font()).horizontalAdvance(text) <= field->width() - kFrameAndMargin,
           qPrintable(QFontInfo(field->font()).family()));
}

void WindowTest::FieldsRefuseDrops() {
  Window w;
  const auto fields = w->findChildren<FieldEdit*>();
  QCOMPARE(fields.size(), 9);
  for (FieldEdit* field : fields) QVERIFY2(!field->acceptDrops(), qPrintable(field->objectName()));
  QVERIFY(!w->acceptDrops());
}

void WindowTest::StartsWithZerosAndTheFocusInHexFSelected() {
  Window w;
  QVERIFY(w.activated());
  for (FieldEdit* field : w->findChildren<FieldEdit*>()) QCOMPARE(field->text(), QStringLiteral("0"));
  QVERIFY(!w->CheckReg->isChecked());
  QCOMPARE(QApplication::focusWidget(), w->HexF);
  QCOMPARE(w->HexF->selectedText(), QStringLiteral("0"));
  QCOMPARE(w->Panel().Marker(), (bitvane::SourceMarker{bitvane::Base::Bin, bitvane::source_field::kBinF}));
}

void WindowTest::TypingAAtStartReplacesTheZero() {
  Window w;
  QVERIFY(w.activated());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::NoModifier);
  QCOMPARE(w->HexF->text(), QStringLiteral("A"));
  QCOMPARE(w->DecF->text(), QStringLiteral("10"));
  QCOMPARE(w->BinF->text(), QStringLiteral("1010"));
}

namespace {

const QStringList kTabOrder{"HexF",   "AddBut",  "BinF",    "DecF",    "HexF2",   "BinF2",
                            "DecF2",  "HexFRes", "BinFRes", "DecFRes", "SHLBut",  "SHRBut",
                            "SubBut", "OrBut",   "AndBut",  "XorBut",  "Shl2But", "Shr2But",
                            "RolBut", "RorBut",  "Rol2But", "Ror2But", "CheckReg"};

QStringList Visit(Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QStringList visited;
  for (qsizetype i = 0; i < kTabOrder.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    visited << QApplication::focusWidget()->objectName();
  }
  return visited;
}

}  // namespace

void WindowTest::TabVisitsControlsInOrder() {
  Window w;
  QVERIFY(w.activated());
  QStringList expected = kTabOrder.mid(1);
  expected << kTabOrder.first();
  QCOMPARE(Visit(Qt::Key_Tab, Qt::NoModifier), expected);
}

void WindowTest::BacktabVisitsControlsInReverse() {
  Window w;
  QVERIFY(w.activated());
  QStringList expected(kTabOrder.rbegin(), kTabOrder.rend());
  QCOMPARE(Visit(Qt::Key_Backtab, Qt::ShiftModifier), expected);
}

void WindowTest::FocusByTabSelectsAllButAClickOnlyPlacesTheCaret() {
  Window w;
  QVERIFY(w.activated());
  Window::TypeOver(w->BinF, QStringLiteral("101"));
  w->BinF->setCursorPosition(1);
  w->AddBut->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(w->AddBut, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), w->BinF);
  QCOMPARE(w->BinF->selectedText(), QStringLiteral("101"));

  QTest::keyClick(w->BinF, Qt::Key_Tab, Qt::ShiftModifier);
  QCOMPARE(QApplication::focusWidget(), w->AddBut);
  QTest::mouseClick(w->BinF, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
  QCOMPARE(QApplication::focusWidget(), w->BinF);
  QVERIFY(!w->BinF->hasSelectedText());
}

void WindowTest::ControlsHaveAccessibleNames_data() {
  QTest::addColumn<QString>("name");
  const auto row = [](const char* control, const char* name) {
    QTest::newRow(control) << QString::fromUtf8(name);
  };
  row("BinF", "Register 1, binary");
  row("HexF", "Register 1, hexadecimal");
  row("DecF", "Register 1, decimal");
  row("BinF2", "Register 2, binary");
  row("HexF2", "Register 2, hexadecimal");
  row("DecF2", "Register 2, decimal");
  row("BinFRes", "Result, binary");
  row("HexFRes", "Result, hexadecimal");
  row("DecFRes", "Result, decimal");
  row("AddBut", "Add registers 1 and 2");
  row("SubBut", "Subtract register 2 from register 1");
  row("OrBut", "Bitwise OR of registers 1 and 2");
  row("AndBut", "Bitwise AND of registers 1 and 2");
  row("XorBut", "Bitwise XOR of registers 1 and 2");
  row("SHLBut", "Shift register 1 left");
  row("SHRBut", "Shift register 1 right");
  row("RolBut", "Rotate register 1 left");
  row("RorBut", "Rotate register 1 right");
  row("Shl2But", "Shift register 2 left");
  row("Shr2But", "Shift register 2 right");
  row("Rol2But", "Rotate register 2 left");
  row("Ror2But", "Rotate register 2 right");
  row("CheckReg", "Result into register 1");
}

void WindowTest::ControlsHaveAccessibleNames() {
  QFETCH(QString, name);
  Window w;
  auto* control = w->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
  QVERIFY(control);
  QCOMPARE(control->accessibleName(), name);
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
  QVERIFY(accessible);
  QCOMPARE(accessible->text(QAccessible::Name), name);
}

QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
