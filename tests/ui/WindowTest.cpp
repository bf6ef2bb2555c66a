// SPDX-License-Identifier: MIT
// The window as the user first sees it: layout, captions, fonts, tab order,
// start-up state and what a screen reader hears.
#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdlib>

#include "WindowFixture.h"
#include "WindowLayout.h"

using bitvane::testing::Window;

// Checks a freshly started window against fixed expectations. Each test builds its own Window, so
// nothing typed or focused in one test reaches the next. Qt Test runs the private slots, and a
// slot ending in _data fills the rows for the test of the same name. Where rows stand for
// controls, the row's tag is the control's object name, which the test reads back to find the
// widget.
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
  void ControlsSayWhatTheyShowAndDo_data();
  void ControlsSayWhatTheyShowAndDo();
};

void WindowTest::ControlsSitWhereTheLayoutPutsThem_data() {
  QTest::addColumn<QRect>("rect");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<int>("maxLength");  // 0: not a field
  QTest::addColumn<bool>("upperCase");
  QTest::addColumn<bool>("readOnly");

  // The tag carries the control's name, so it needs no column of its own and a failure report
  // names the control.
  for (const bitvane::testing::ControlLayout& c : bitvane::testing::kWindowLayout) {
    QTest::newRow(c.name) << c.rect << QString::fromUtf8(c.caption) << c.bold << c.maxLength << c.upperCase
                          << c.readOnly;
  }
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
  // The table's rectangles are in window coordinates, and geometry() is relative to the parent, so
  // the two agree only for direct children of the window.
  QCOMPARE(control->parentWidget(), &*w);

  // Text width depends on the font in use, so an exact width is demanded only of controls that do
  // not size themselves to their text.
  const bool mayGrow = qobject_cast<QLabel*>(control) || qobject_cast<QCheckBox*>(control);
  if (mayGrow) {
    // Labels and the check box keep their place and grow to the right to show all their text.
    QCOMPARE(control->pos(), rect.topLeft());
    QCOMPARE(control->height(), rect.height());
    QVERIFY(control->width() >= rect.width());
    QVERIFY2(control->width() >= control->sizeHint().width(), "text clipped");
    // QRect::right() is the last column inside the rectangle, x + width - 1. CheckReg at its least
    // width of 130 ends at 575 + 130 - 1 = 704; growth may go on only while that column stays
    // inside the client area.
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
    // The table's upperCase flag is set for the three HEX fields, so this also demands that the
    // BIN and DEC fields have no validator.
    QCOMPARE(field->validator() != nullptr, upperCase);
  } else {
    // Catches a row that gives a length to a control that is not a FieldEdit, which would
    // otherwise pass without its length being compared.
    QCOMPARE(maxLength, 0);
  }
  // QLabel derives from QFrame, so the cast alone would let the labels in, and they are not
  // expected to have a sunken frame.
  if (auto* panel = qobject_cast<QFrame*>(control); panel && !qobject_cast<QLabel*>(control)) {
    if (!qobject_cast<FieldEdit*>(control)) {
      QVERIFY(panel->frameShape() != QFrame::NoFrame);
      QCOMPARE(panel->frameShadow(), QFrame::Sunken);
      QCOMPARE(panel->lineWidth(), 1);
      QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
    }
  }
}

void WindowTest::WindowIsFixedSizeWithoutMaximise() {
  Window w;
  QCOMPARE(w->windowTitle(), QStringLiteral("Bitvane v0.1"));
  QCOMPARE(w->size(), QSize(742, 149));
  // Equal minimum and maximum sizes are what keep the window from being resized; the current size
  // alone would not show that.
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
  // Centred up to the frame the platform adds around the client area: the
  // frame's centre is off the screen's by at most half of what the frame adds
  // in each direction, plus a pixel of rounding.
  const QRect frame = w->frameGeometry();
  // size() covers the client area and frameGeometry() adds the title bar and borders, so the
  // difference is the platform's share. If that is 2 by 30 pixels, the centre may be off by 2/2 +
  // 1 = 2 across and 30/2 + 1 = 16 down. With no frame at all, one pixel is allowed.
  const QSize added = frame.size() - w->size();
  const QPoint off = frame.center() - screen.center();
  QVERIFY2(std::abs(off.x()) <= added.width() / 2 + 1 && std::abs(off.y()) <= added.height() / 2 + 1,
           qPrintable(QStringLiteral("frame %1,%2 %3x%4 is off the centre of the screen %5x%6 by %7,%8")
                          .arg(frame.x())
                          .arg(frame.y())
                          .arg(frame.width())
                          .arg(frame.height())
                          .arg(screen.width())
                          .arg(screen.height())
                          .arg(off.x())
                          .arg(off.y())));
}

void WindowTest::WindowUsesSmallSansSerifFont() {
  Window w;
  // pixelSize() returns -1 for a font set in points, so this also checks that the size was given
  // in pixels and does not follow the screen's DPI.
  QCOMPARE(w->font().pixelSize(), 11);
  // Reads the family that was asked for, not the one the system found, so it holds on machines
  // without Tahoma. value(0) gives an empty string for an empty list, which fails the comparison
  // instead of reading out of range.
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
    // In a right-to-left widget Qt mirrors a plain AlignRight to the left edge. AlignAbsolute
    // turns the mirroring off, so both flags are needed to keep the digits at the right.
    QVERIFY(field->alignment().testFlag(Qt::AlignAbsolute));
  }
  // The list's type is spelled out because the pointers are of different classes, from which no
  // common element type could be deduced.
  for (QWidget* other : std::initializer_list<QWidget*>{w->AddBut, w->Ror2But, w->CheckReg, w->Label7}) {
    QCOMPARE(other->layoutDirection(), Qt::LeftToRight);
  }
}

// The texts are measured and never typed, so they need not be valid values: 4444444444 is above
// the 32-bit limit of 4294967295 and serves only as ten digits' worth of width.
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
  // Two pixels of frame and two of margin on each side make 8 in all. BinF, 210 wide, therefore
  // has 202 left for 32 digits, about 6.3 pixels a digit; HexF, 121 wide, has 113 for its eight.
  constexpr int kFrameAndMargin = 2 * (2 + 2);
  // QFontInfo reports the font really in use, so a failure names the substitute that turned out
  // too wide.
  QVERIFY2(QFontMetrics(field->font()).horizontalAdvance(text) <= field->width() - kFrameAndMargin,
           qPrintable(QFontInfo(field->font()).family()));
}

void WindowTest::FieldsRefuseDrops() {
  Window w;
  const auto fields = w->findChildren<FieldEdit*>();
  // Three registers in three bases. Without this count, an empty search result would let the loop
  // below pass having checked nothing.
  QCOMPARE(fields.size(), 9);
  for (FieldEdit* field : fields) QVERIFY2(!field->acceptDrops(), qPrintable(field->objectName()));
  // Qt offers a drop that a child does not accept to its parents, so the window has to refuse as
  // well.
  QVERIFY(!w->acceptDrops());
}

void WindowTest::StartsWithZerosAndTheFocusInHexFSelected() {
  Window w;
  QVERIFY(w.activated());
  for (FieldEdit* field : w->findChildren<FieldEdit*>()) QCOMPARE(field->text(), QStringLiteral("0"));
  QVERIFY(!w->CheckReg->isChecked());
  QCOMPARE(QApplication::focusWidget(), w->HexF);
  QCOMPARE(w->HexF->selectedText(), QStringLiteral("0"));
  // The marker starts on BinF although the focus starts in HexF; the two are separate state, and
  // giving HexF the focus at start-up must not move the marker.
  QCOMPARE(w->Panel().Marker(), (bitvane::SourceMarker{bitvane::Base::Bin, bitvane::source_field::kBinF}));
}

void WindowTest::TypingAAtStartReplacesTheZero() {
  Window w;
  QVERIFY(w.activated());
  // The key goes to whichever widget has the focus, so the test also depends on start-up having
  // put it in HexF. Sent without Shift it carries a lower-case letter, yet the field must show
  // "A". The selected zero has to be replaced, not added to; A is then 10 in decimal and 1010 in
  // binary.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::NoModifier);
  QCOMPARE(w->HexF->text(), QStringLiteral("A"));
  QCOMPARE(w->DecF->text(), QStringLiteral("10"));
  QCOMPARE(w->BinF->text(), QStringLiteral("1010"));
}

namespace {

// The 23 controls that take the focus: nine fields, thirteen buttons and the check box. The list
// starts with HexF, where the focus is at start-up, and both traversal tests rely on that. The
// order does not follow the screen: AddBut comes second, ahead of BinF. Labels and panels are
// absent, so one that took the focus would break the sequence.
const QStringList kTabOrder{"HexF",   "AddBut",  "BinF",    "DecF",    "HexF2",   "BinF2",
                            "DecF2",  "HexFRes", "BinFRes", "DecFRes", "SHLBut",  "SHRBut",
                            "SubBut", "OrBut",   "AndBut",  "XorBut",  "Shl2But", "Shr2But",
                            "RolBut", "RorBut",  "Rol2But", "Ror2But", "CheckReg"};

// Presses the key once per listed control, each time on the widget that has the focus by then, and
// notes where the focus lands. The starting control is thus not recorded first; it comes last,
// when a full round leads back to it.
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
  // From HexF the first Tab lands on AddBut, so the expected list is the order from its second
  // entry on, with HexF added at the end for the wrap-around.
  QStringList expected = kTabOrder.mid(1);
  expected << kTabOrder.first();
  QCOMPARE(Visit(Qt::Key_Tab, Qt::NoModifier), expected);
}

void WindowTest::BacktabVisitsControlsInReverse() {
  Window w;
  QVERIFY(w.activated());
  // Going back from HexF wraps straight to CheckReg, the last entry, and the 23rd press returns to
  // HexF, so the plain reversed list fits without rotation.
  QStringList expected(kTabOrder.rbegin(), kTabOrder.rend());
  QCOMPARE(Visit(Qt::Key_Backtab, Qt::ShiftModifier), expected);
}

void WindowTest::FocusByTabSelectsAllButAClickOnlyPlacesTheCaret() {
  Window w;
  QVERIFY(w.activated());
  Window::TypeOver(w->BinF, QStringLiteral("101"));
  // Puts the caret inside the text with nothing selected, so a full selection found later can only
  // come from the Tab.
  w->BinF->setCursorPosition(1);
  // AddBut comes just before BinF in the tab order, so a single Tab from it reaches the field.
  w->AddBut->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(w->AddBut, Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), w->BinF);
  QCOMPARE(w->BinF->selectedText(), QStringLiteral("101"));

  // Moves the focus out of BinF again; otherwise the click would land in a field that already had
  // the focus and would not test gaining it by mouse.
  QTest::keyClick(w->BinF, Qt::Key_Tab, Qt::ShiftModifier);
  QCOMPARE(QApplication::focusWidget(), w->AddBut);
  QTest::mouseClick(w->BinF, Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
  QCOMPARE(QApplication::focusWidget(), w->BinF);
  QVERIFY(!w->BinF->hasSelectedText());
}

namespace {

// What the control shows: a button's or the check box's caption without the
// arrows, or a field's row and column labels.
QString Shown(TForm1& form, const QWidget* control) {
  if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
    QString words = button->text();
    // Turns "<<SHL" and "SHR>>" into "SHL" and "SHR"; captions without arrows, such as "ADD", come
    // through unchanged.
    return words.remove(u'<').remove(u'>');
  }
  const QString name = control->objectName();
  // The name's ending picks the row: "2" for Reg 2, "Res" for the result, anything else Reg 1.
  // HexF2 therefore takes Label2 here and, from its start, Label5 below.
  const QLabel* row = name.endsWith(u'2')                    ? form.Label2
                      : name.endsWith(QStringLiteral("Res")) ? form.Label3
                                                             : form.Label1;
  const QLabel* column = name.startsWith(QStringLiteral("Bin"))   ? form.Label4
                         : name.startsWith(QStringLiteral("Hex")) ? form.Label5
                                                                  : form.Label6;
  // For HexF2, "Reg 2 =" loses its " =" and joins "HEX" to give "Reg 2 HEX". text() returns a
  // copy, so the label itself keeps its caption.
  return row->text().remove(QStringLiteral(" =")) + u' ' + column->text();
}

}  // namespace

void WindowTest::ControlsSayWhatTheyShowAndDo_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("description");  // also the tooltip
  QTest::addColumn<QKeySequence>("shortcut");
  // Rows without a shortcut argument, which are the fields' rows, get an empty key sequence; the
  // test takes that to mean the control is not a button.
  const auto row = [](const char* control, const char* name, const char* description,
                      const QKeySequence& shortcut = {}) {
    QTest::newRow(control) << QString::fromUtf8(name) << QString::fromUtf8(description) << shortcut;
  };
  const char* const typing = "Typing here rewrites the register's other two fields.";
  const char* const readOnly = "Read-only: only the operation buttons write it.";
  const QString bin = QStringLiteral("in binary: up to 32 digits, 0 and 1. ");
  const QString hex = QStringLiteral("in hexadecimal: up to 8 digits, 0 to 9 and A to F. ");
  const QString dec = QStringLiteral("in decimal: up to 10 digits, 0 to 4294967295. ");
  const auto field = [&row](const char* control, const char* name, const QString& reg, const QString& base,
                            const char* rest) {
    // The temporary byte array behind constData() lives until the end of this full statement, and
    // row copies it into a QString before then. Keeping the pointer in a variable for a later call
    // would leave it dangling.
    row(control, name,
        (reg + u' ' + base + QString::fromUtf8(rest) +
         QStringLiteral(" With a screen reader, Alt+V speaks this register."))
            .toUtf8()
            .constData());
  };
  field("BinF", "Reg 1 BIN", "Register 1", bin, typing);
  field("HexF", "Reg 1 HEX", "Register 1", hex, typing);
  field("DecF", "Reg 1 DEC", "Register 1", dec, typing);
  field("BinF2", "Reg 2 BIN", "Register 2", bin, typing);
  field("HexF2", "Reg 2 HEX", "Register 2", hex, typing);
  field("DecF2", "Reg 2 DEC", "Register 2", dec, typing);
  field("BinFRes", "Reg Res BIN", "The result register", bin, readOnly);
  field("HexFRes", "Reg Res HEX", "The result register", hex, readOnly);
  field("DecFRes", "Reg Res DEC", "The result register", dec, readOnly);

  const char* const alsoReg1 = ", and into Reg 1 too while \"Результат в Reg 1\" is ticked";
  // The Reg 1 clause goes into the middle of the sentence, so each end text must bring its own
  // punctuation, such as ".", or "; " and a further remark. The key text serves both the
  // description and the expected key sequence, so the two cannot disagree.
  const auto op = [&row, alsoReg1](const char* control, const char* name, const char* start, const char* end,
                                   const char* key) {
    const QString text = QString::fromUtf8(start) + QString::fromUtf8(alsoReg1) + QString::fromUtf8(end) +
                         QStringLiteral(" Shortcut: ") + QString::fromLatin1(key) + u'.';
    row(control, name, text.toUtf8().constData(), QKeySequence::fromString(QString::fromLatin1(key)));
  };
  op("AddBut", "ADD", "Adds Reg 2 to Reg 1 and writes the sum into Reg Res",
     "; a sum over 32 bits is refused.", "Alt+A");
  op("SubBut", "SUB", "Subtracts Reg 2 from Reg 1 and writes the difference into Reg Res",
     "; a negative result is refused.", "Alt+S");
  op("OrBut", "OR", "Writes the bitwise OR of Reg 1 and Reg 2 into Reg Res", ".", "Alt+O");
  op("AndBut", "AND", "Writes the bitwise AND of Reg 1 and Reg 2 into Reg Res", ".", "Alt+N");
  op("XorBut", "XOR", "Writes the bitwise XOR of Reg 1 and Reg 2 into Reg Res", ".", "Alt+X");

  const char* const reg1Focus = ", with the focus anywhere but in a Reg 2 field.";
  const char* const reg2Focus = ", with the focus in a Reg 2 field.";
  // The spoken part follows the key directly and spells out punctuation, giving "Alt+, (comma)";
  // it is empty for the arrow keys. The focus text closes the sentence.
  const auto shift = [&row](const char* control, const char* name, const char* what, const char* key,
                            const char* spoken, const char* focus) {
    const QString text = QString::fromUtf8(what) + QStringLiteral(" Shortcut: ") + QString::fromLatin1(key) +
                         QString::fromLatin1(spoken) + QString::fromLatin1(focus);
    row(control, name, text.toUtf8().constData(), QKeySequence::fromString(QString::fromLatin1(key)));
  };
  // The buttons for register 1 and register 2 expect the same key, Alt+Left here and for Shl2But,
  // so their descriptions must say which focus selects which register.
  shift("SHLBut", "SHL register 1", "Shifts Reg 1 one bit left; bit 0 becomes 0.", "Alt+Left", "", reg1Focus);
  shift("SHRBut", "SHR register 1", "Shifts Reg 1 one bit right; bit 31 becomes 0.", "Alt+Right", "",
        reg1Focus);
  shift("RolBut", "ROL register 1", "Rotates Reg 1 one bit left; bit 31 comes round to bit 0.", "Alt+,",
        " (comma)", reg1Focus);
  shift("RorBut", "ROR register 1", "Rotates Reg 1 one bit right; bit 0 comes round to bit 31.", "Alt+.",
        " (full stop)", reg1Focus);
  shift("Shl2But", "SHL register 2", "Shifts Reg 2 one bit left; bit 0 becomes 0.", "Alt+Left", "",
        reg2Focus);
  shift("Shr2But", "SHR register 2", "Shifts Reg 2 one bit right; bit 31 becomes 0.", "Alt+Right", "",
        reg2Focus);
  shift("Rol2But", "ROL register 2", "Rotates Reg 2 one bit left; bit 31 comes round to bit 0.", "Alt+,",
        " (comma)", reg2Focus);
  shift("Ror2But", "ROR register 2", "Rotates Reg 2 one bit right; bit 0 comes round to bit 31.", "Alt+.",
        " (full stop)", reg2Focus);
  row("CheckReg", "Результат в Reg 1",
      "When ticked, ADD, SUB, OR, AND and XOR also write their result into Reg 1. Shortcut: Alt+R.",
      QKeySequence(Qt::AltModifier | Qt::Key_R));
}

void WindowTest::ControlsSayWhatTheyShowAndDo() {
  QFETCH(QString, name);
  QFETCH(QString, description);
  QFETCH(QKeySequence, shortcut);
  Window w;
  auto* control = w->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
  QVERIFY(control);
  // Requires the spoken name to begin with the visible text, so a user who says what is on the
  // screen reaches the control. More may follow: both SHL buttons show the same caption, and
  // "register 1" or "register 2" tells them apart.
  QVERIFY2(name.startsWith(Shown(*w, control)), qPrintable(Shown(*w, control)));
  // Qt keeps the interface in its own cache and owns it, so the test must not delete it.
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
  QVERIFY(accessible);
  QCOMPARE(accessible->text(QAccessible::Name), name);
  QCOMPARE(accessible->text(QAccessible::Description), description);
  // The tooltip is the same text in short lines.
  QCOMPARE(control->toolTip().replace(u'\n', u' '), description);

  auto* button = qobject_cast<QAbstractButton*>(control);
  // Checks both directions at once: a button, the check box included, must have a shortcut in its
  // row, and a field must have none. Fields are finished after this.
  QCOMPARE(button != nullptr, !shortcut.isEmpty());
  if (!button) return;
  QCOMPARE(button->shortcut(), shortcut);
  // Assistive technology reads the key as the binding of a push button's
  // press action; Qt gives a check box's toggle action none.
  if (qobject_cast<QCheckBox*>(control)) return;
  QAccessibleActionInterface* actions = accessible->actionInterface();
  QVERIFY(actions);
  // The bindings come in the platform's own notation, so the expected key is converted with
  // NativeText; the portable form used in the rows could differ, as it does on macOS.
  QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
           QStringList{shortcut.toString(QKeySequence::NativeText)});
}

// Supplies main() with a QApplication, which widgets need before any is built. The moc output is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
