// SPDX-License-Identifier: MIT
// Typing, deleting and the clipboard in the real fields, with real key events.
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <optional>

#include "WindowFixture.h"

using bitvane::Base;
using bitvane::Register;
using bitvane::SourceMarker;
using bitvane::testing::Window;
namespace sf = bitvane::source_field;

// Puts single events and clipboard contents through the window's fields and compares the texts,
// the source marker and the recorded errors that result. A slot ending in _data fills a table, and
// the slot of the same name then runs once per row, fetching the columns by name. CharacterOf is
// tested on its own, without a window. The other tests each build their own Window, so they do not
// depend on one another's registers, but the clipboard belongs to the application and outlives a
// test, so a test that pastes sets it first.
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

class FieldTest : public QObject {
  Q_OBJECT

 private slots:
  void KeysDeliverTheCharacterAFieldWouldReceive_data();
  void KeysDeliverTheCharacterAFieldWouldReceive();
  void TypingKeepsTheRegisterInStep_data();
  void TypingKeepsTheRegisterInStep();
  void RejectedKeyInsertsNothingButMarksTheField_data();
  void RejectedKeyInsertsNothingButMarksTheField();
  void EditingShortcutsDoNothing_data();
  void EditingShortcutsDoNothing();
  void AltWithACharacterKeyInsertsNothing();
  void BackspaceAndDeleteEditAndResetEmptiedRegister();
  void DecimalAboveTheRangeShowsTheErrorAndKeepsTheRest();
  void ResultFieldsRunTheirFilterButInsertNothing();
  void ShiftInsertPastesAndConvertsFromThePastedField();
  void PasteIsUpperCasedAndCutToMaximumLength();
  void PastedNonNumberShowsTheError();
  void CtrlInsertCopies();
  void ShiftDeleteCutsAndResetsTheRegister();
  void TypingStopsAtMaximumLength();
  void InputMethodTextPassesTheFilter();
  void PanelWritesAreNotTheUsers();
};

void FieldTest::KeysDeliverTheCharacterAFieldWouldReceive_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("expected");  // -1: no character
  const auto row = [](const char* tag, int key, Qt::KeyboardModifiers mods, const QString& text,
                      int expected) { QTest::newRow(tag) << key << mods << text << expected; };
  row("digit", Qt::Key_7, Qt::NoModifier, "7", '7');
  row("letter", Qt::Key_F, Qt::NoModifier, "f", 'f');
  row("shifted letter", Qt::Key_F, Qt::ShiftModifier, "F", 'F');
  row("keypad digit", Qt::Key_3, Qt::KeypadModifier, "3", '3');
  row("space", Qt::Key_Space, Qt::NoModifier, " ", 32);
  row("backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", 8);
  row("return", Qt::Key_Return, Qt::NoModifier, "\r", 13);
  row("keypad enter", Qt::Key_Enter, Qt::KeypadModifier, "\r", 13);
  row("escape", Qt::Key_Escape, Qt::NoModifier, "\x1b", 27);
  // Ctrl with a letter gives the letter's place in the alphabet: A is 1, C is 3, V is 22 and Z is
  // 26, with or without Shift. Ctrl+H therefore gives 8, the same character as Backspace.
  row("ctrl+a", Qt::Key_A, Qt::ControlModifier, "\x01", 1);
  row("ctrl+c", Qt::Key_C, Qt::ControlModifier, "\x03", 3);
  row("ctrl+h", Qt::Key_H, Qt::ControlModifier, "\b", 8);
  row("ctrl+v", Qt::Key_V, Qt::ControlModifier, "\x16", 22);
  row("ctrl+shift+z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "\x1a", 26);
  row("cyrillic", Qt::Key_unknown, Qt::NoModifier, QString(QChar(u'ф')), 127);
  row("latin-1 letter", Qt::Key_Adiaeresis, Qt::NoModifier, QString(QChar(u'ä')), 127);
  // Delete carries the text 0x7f, which is 127 too, yet must give no character. The key has to be
  // looked at as well as the text, or Delete would look like a foreign letter.
  row("delete", Qt::Key_Delete, Qt::NoModifier, "\x7f", -1);
  row("left", Qt::Key_Left, Qt::NoModifier, "", -1);
  row("home", Qt::Key_Home, Qt::NoModifier, "", -1);
  row("shift+insert", Qt::Key_Insert, Qt::ShiftModifier, "", -1);
  row("ctrl+insert", Qt::Key_Insert, Qt::ControlModifier, "", -1);
  row("shift+delete", Qt::Key_Delete, Qt::ShiftModifier, "", -1);
  // Tab and Alt+1 have a non-empty text and still give nothing, so an empty text cannot be the
  // only test for "no character".
  row("tab", Qt::Key_Tab, Qt::NoModifier, "\t", -1);
  row("alt+1", Qt::Key_1, Qt::AltModifier, "1", -1);
}

void FieldTest::KeysDeliverTheCharacterAFieldWouldReceive() {
  QFETCH(int, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(QString, text);
  QFETCH(int, expected);
  // The event is only inspected and not sent, so no field or window is needed.
  const QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
  const std::optional<char> c = FieldEdit::CharacterOf(event);
  if (expected < 0) {
    QVERIFY(!c.has_value());
  } else {
    QVERIFY(c.has_value());
    // Going through unsigned char keeps a value above 127 positive where char is signed: a stray
    // 0xE4 would be reported as 228 and not as -28, which is easier to match with the table.
    QCOMPARE(static_cast<int>(static_cast<unsigned char>(*c)), expected);
  }
}

void FieldTest::TypingKeepsTheRegisterInStep_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QStringList>("texts");  // BIN, DEC, HEX of the field's register
  QTest::newRow("BIN 101") << "BinF"
                           << "101" << QStringList{"101", "5", "5"};
  QTest::newRow("HEX ff upper-cased") << "HexF"
                                      << "ff" << QStringList{"11111111", "255", "FF"};
  QTest::newRow("HEX eight F") << "HexF"
                               << "FFFFFFFF" << QStringList{QString(32, u'1'), "4294967295", "FFFFFFFF"};
  QTest::newRow("DEC top of range") << "DecF"
                                    << "4294967295"
                                    << QStringList{QString(32, u'1'), "4294967295", "FFFFFFFF"};
  // The field being typed in keeps the user's text as it is, while the other two are written from
  // the value 7 without leading zeros.
  QTest::newRow("DEC leading zeros stay") << "DecF"
                                          << "007" << QStringList{"111", "007", "7"};
  QTest::newRow("Reg 2 HEX") << "HexF2"
                             << "1f" << QStringList{"11111", "31", "1F"};
  QTest::newRow("Reg 2 BIN") << "BinF2"
                             << "1000" << QStringList{"1000", "8", "8"};
  QTest::newRow("Reg 2 DEC") << "DecF2"
                             << "65535" << QStringList{"1111111111111111", "65535", "FFFF"};
  // g, the space and z are dropped one by one, which leaves 12 in HEX: 1 * 16 + 2 = 18, or 10010
  // in BIN.
  QTest::newRow("rejected keys among kept") << "HexF"
                                            << "1g2 z" << QStringList{"10010", "18", "12"};
}

void FieldTest::TypingKeepsTheRegisterInStep() {
  QFETCH(QString, field);
  QFETCH(QString, keys);
  QFETCH(QStringList, texts);
  Window w;
  FieldEdit* edit = w.Field(qPrintable(field));
  Window::TypeOver(edit, keys);
  // The register comes from the field's own id, so a row need not name it and cannot contradict
  // its field.
  const Register reg = bitvane::SpecOf(edit->Id()).reg;
  QCOMPARE(w.Texts(reg), texts);
  const Register other = reg == Register::Reg1 ? Register::Reg2 : Register::Reg1;
  QCOMPARE(w.Texts(other), (QStringList{"0", "0", "0"}));
  QCOMPARE(w.Texts(Register::Res), (QStringList{"0", "0", "0"}));
  // Errors pile up over the whole typing, so this also covers the texts in between, after each
  // single key.
  QVERIFY(w.sinks().errors.empty());
}

void FieldTest::RejectedKeyInsertsNothingButMarksTheField_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("text");
  // Base and code travel as plain ints and are cast back into a SourceMarker for the comparison.
  QTest::addColumn<int>("base");
  QTest::addColumn<int>("code");
  QTest::newRow("2 in BinF") << "BinF" << int(Qt::Key_2) << "2" << int(Base::Bin) << int(sf::kBinF);
  QTest::newRow("G in HexF") << "HexF" << int(Qt::Key_G) << "g" << int(Base::Hex) << int(sf::kHexF);
  QTest::newRow("A in DecF") << "DecF" << int(Qt::Key_A) << "a" << int(Base::Dec) << int(sf::kDecF);
  QTest::newRow("space in DecF2") << "DecF2" << int(Qt::Key_Space) << " " << int(Base::Dec)
                                  << int(sf::kDecF2);
  QTest::newRow("minus in DecF") << "DecF" << int(Qt::Key_Minus) << "-" << int(Base::Dec) << int(sf::kDecF);
  QTest::newRow("Enter in HexF2") << "HexF2" << int(Qt::Key_Return) << "\r" << int(Base::Hex)
                                  << int(sf::kHexF2);
  QTest::newRow("Escape in BinF2") << "BinF2" << int(Qt::Key_Escape) << "\x1b" << int(Base::Bin)
                                   << int(sf::kBinF2);
  QTest::newRow("Cyrillic in HexF") << "HexF" << int(Qt::Key_unknown) << QString(QChar(u'ф'))
                                    << int(Base::Hex) << int(sf::kHexF);
}

void FieldTest::RejectedKeyInsertsNothingButMarksTheField() {
  QFETCH(QString, field);
  QFETCH(int, key);
  QFETCH(QString, text);
  QFETCH(int, base);
  QFETCH(int, code);
  Window w;
  FieldEdit* edit = w.Field(qPrintable(field));
  Window::TypeOver(edit, QStringLiteral("1"));
  // Typing the "1" has already marked this field. Without clearing the marker, the last comparison
  // would hold even if the rejected key marked nothing.
  w->Panel().SetMarker({Base::None, 0});
  edit->setFocus();
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  // sendEvent delivers at once and leaves the event with the caller, so its accepted flag can be
  // read afterwards, which QTest::keyClick does not offer.
  QApplication::sendEvent(edit, &press);
  // A rejected key still counts as handled. If it were ignored, Qt would pass it on to the parent
  // widget, and Enter or Escape could act there.
  QVERIFY(press.isAccepted());
  QCOMPARE(edit->text(), QStringLiteral("1"));
  QCOMPARE(w->Panel().Marker(), (SourceMarker{static_cast<Base>(base), static_cast<std::uint8_t>(code)}));
}

void FieldTest::EditingShortcutsDoNothing_data() {
  QTest::addColumn<int>("key");
  QTest::newRow("Ctrl+C") << int(Qt::Key_C);
  QTest::newRow("Ctrl+V") << int(Qt::Key_V);
  QTest::newRow("Ctrl+X") << int(Qt::Key_X);
  QTest::newRow("Ctrl+Z") << int(Qt::Key_Z);
  QTest::newRow("Ctrl+Y") << int(Qt::Key_Y);
  QTest::newRow("Ctrl+A") << int(Qt::Key_A);
  QTest::newRow("Ctrl+K") << int(Qt::Key_K);
}

// The shortcuts deliver control characters that every key filter drops.
void FieldTest::EditingShortcutsDoNothing() {
  QFETCH(int, key);
  Window w;
  // The clipboard text differs from both the field's text and the selection, so a copy, a cut or a
  // paste that got through would show in one of the checks below.
  QGuiApplication::clipboard()->setText(QStringLiteral("77"));
  Window::TypeOver(w->HexF, QStringLiteral("12"));  // leaves something to undo
  // With only the 1 selected, a paste would give 772, a cut 2, and a select-all would change the
  // selected text.
  w->HexF->setSelection(0, 1);
  QTest::keyClick(w->HexF, static_cast<Qt::Key>(key), Qt::ControlModifier);
  QCOMPARE(w->HexF->text(), QStringLiteral("12"));
  QCOMPARE(w->HexF->selectedText(), QStringLiteral("1"));
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("77"));
  QCOMPARE(w->DecF->text(), QStringLiteral("18"));
  QCOMPARE(w->Panel().Marker(), (SourceMarker{Base::Hex, sf::kHexF}));
}

void FieldTest::AltWithACharacterKeyInsertsNothing() {
  Window w;
  Window::TypeOver(w->BinF, QStringLiteral("1"));
  // 2 is no binary digit, so the unchanged text alone would also fit a filtered key. The accepted
  // flag tells the two apart: a filtered key is accepted, while this one gives no character and
  // stays unaccepted.
  QKeyEvent press(QEvent::KeyPress, Qt::Key_2, Qt::AltModifier, QStringLiteral("2"));
  QApplication::sendEvent(w->BinF, &press);
  QCOMPARE(w->BinF->text(), QStringLiteral("1"));
  QVERIFY(!press.isAccepted());
}

void FieldTest::BackspaceAndDeleteEditAndResetEmptiedRegister() {
  Window w;
  Window::TypeOver(w->HexF2, QStringLiteral("15"));
  QCOMPARE(w.Texts(Register::Reg2), (QStringList{"10101", "21", "15"}));
  QTest::keyClick(w->HexF2, Qt::Key_Backspace);
  QCOMPARE(w.Texts(Register::Reg2), (QStringList{"1", "1", "1"}));
  // Delete passes no filter but is still the user's edit of that field. X11
  // sends it with the text "\x7f", which QTest::keyClick leaves out.
  Window::TypeOver(w->HexF2, QStringLiteral("15"));
  // With the caret in front, Delete takes the 1 out of 15 and leaves 5, where Backspace above took
  // the 5 and left 1.
  w->HexF2->setCursorPosition(0);
  QTest::sendKeyEvent(QTest::Click, w->HexF2, Qt::Key_Delete, QStringLiteral("\x7f"), Qt::NoModifier);
  QCOMPARE(w.Texts(Register::Reg2), (QStringList{"101", "5", "5"}));
  QTest::keyClick(w->HexF2, Qt::Key_Backspace);  // caret at the start: nothing to delete
  QCOMPARE(w->HexF2->text(), QStringLiteral("5"));
  w->HexF2->selectAll();
  QTest::keyClick(w->HexF2, Qt::Key_Delete);
  // An emptied field does not stay empty: the whole register goes back to 0, the edited field
  // included, and the marker is cleared with it.
  QCOMPARE(w.Texts(Register::Reg2), (QStringList{"0", "0", "0"}));
  QCOMPARE(w->Panel().Marker().SourceBase, Base::None);
  QVERIFY(w.sinks().errors.empty());
}

void FieldTest::DecimalAboveTheRangeShowsTheErrorAndKeepsTheRest() {
  Window w;
  // The range ends at 4294967295. The first nine digits, 429496729, still convert to 19999999 in
  // HEX; the tenth makes the number one too large, so BIN and HEX keep the value from the key
  // before.
  Window::TypeOver(w->DecF, QStringLiteral("4294967296"));
  QCOMPARE(w.sinks().errors, (std::vector<std::string>{"'4294967296' is not a valid integer value"}));
  QCOMPARE(w.Texts(Register::Reg1), (QStringList{"11001100110011001100110011001", "4294967296", "19999999"}));
}

void FieldTest::ResultFieldsRunTheirFilterButInsertNothing() {
  Window w;
  w->DecFRes->setFocus();
  w->DecFRes->selectAll();
  QTest::keyClick(w->DecFRes, Qt::Key_5);
  QCOMPARE(w->DecFRes->text(), QStringLiteral("0"));
  // The marker for the result's DEC field carries the code of DecF2, so a marker alone does not
  // tell these two fields apart.
  QCOMPARE(w->Panel().Marker(), (SourceMarker{Base::Dec, sf::kDecF2}));
  QTest::keyClick(w->HexFRes, Qt::Key_Backspace);
  QCOMPARE(w->HexFRes->text(), QStringLiteral("0"));
  QCOMPARE(w->Panel().Marker(), (SourceMarker{Base::Hex, sf::kHexF2}));
  // "1" is a valid binary text, so the paste fails because of the field and not because of the
  // content.
  QGuiApplication::clipboard()->setText(QStringLiteral("1"));
  w->BinFRes->selectAll();
  QTest::keyClick(w->BinFRes, Qt::Key_Insert, Qt::ShiftModifier);
  QCOMPARE(w->BinFRes->text(), QStringLiteral("0"));
}

void FieldTest::ShiftInsertPastesAndConvertsFromThePastedField() {
  Window w;
  QGuiApplication::clipboard()->setText(QStringLiteral("1f"));
  // At start-up the BIN marker of Reg 1 is pending; the paste is the user's
  // edit of HexF, so HexF is what gets converted.
  w->HexF->selectAll();
  QTest::keyClick(w->HexF, Qt::Key_Insert, Qt::ShiftModifier);
  QCOMPARE(w.Texts(Register::Reg1), (QStringList{"11111", "31", "1F"}));
  // A paste does not go through the key filter, which would drop the x. The parser reads 0x10 as
  // 16 even in a DEC field, and the field keeps the pasted text while BIN and HEX show 10000 and
  // 10.
  QGuiApplication::clipboard()->setText(QStringLiteral("0x10"));
  w->DecF2->selectAll();
  QTest::keyClick(w->DecF2, Qt::Key_Insert, Qt::ShiftModifier);
  QCOMPARE(w.Texts(Register::Reg2), (QStringList{"10000", "0x10", "10"}));
}

void FieldTest::PasteIsUpperCasedAndCutToMaximumLength() {
  Window w;
  QGuiApplication::clipboard()->setText(QStringLiteral("abcdef0123"));
  w->HexF2->selectAll();
  // Calling paste() directly shows that upper-casing and cutting do not hang on the Shift+Insert
  // key. Ten characters are cut to the eight a HEX field holds.
  w->HexF2->paste();
  QCOMPARE(w->HexF2->text(), QStringLiteral("ABCDEF01"));
  QCOMPARE(w->DecF2->text(), QStringLiteral("2882400001"));
  QGuiApplication::clipboard()->setText(QString(40, u'1'));
  w->BinF->selectAll();
  w->BinF->paste();
  QCOMPARE(w->BinF->text(), QString(32, u'1'));
  QCOMPARE(w->HexF->text(), QStringLiteral("FFFFFFFF"));
}

void FieldTest::PastedNonNumberShowsTheError() {
  Window w;
  Window::TypeOver(w->HexF, QStringLiteral("1"));
  QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
  w->HexF->selectAll();
  QTest::keyClick(w->HexF, Qt::Key_Insert, Qt::ShiftModifier);
  QCOMPARE(w->HexF->text(), QStringLiteral("XYZ"));
  // The message quotes the text as it was parsed, with the $ put in front of a HEX text. The field
  // keeps what was pasted, and DecF keeps the last good value.
  QCOMPARE(w.sinks().errors, (std::vector<std::string>{"'$XYZ' is not a valid integer value"}));
  QCOMPARE(w->DecF->text(), QStringLiteral("1"));
}

void FieldTest::CtrlInsertCopies() {
  Window w;
  Window::TypeOver(w->HexF, QStringLiteral("a"));
  w->DecF->setFocus();
  w->DecF->selectAll();
  QTest::keyClick(w->DecF, Qt::Key_Insert, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("10"));
  // A result field takes no input but can still be copied from.
  w->BinFRes->selectAll();
  QTest::keyClick(w->BinFRes, Qt::Key_Insert, Qt::ControlModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0"));
}

void FieldTest::ShiftDeleteCutsAndResetsTheRegister() {
  Window w;
  Window::TypeOver(w->BinF2, QStringLiteral("110"));
  w->BinF2->selectAll();
  QTest::keyClick(w->BinF2, Qt::Key_Delete, Qt::ShiftModifier);
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("110"));
  QCOMPARE(w.Texts(Register::Reg2), (QStringList{"0", "0", "0"}));
}

void FieldTest::TypingStopsAtMaximumLength() {
  Window w;
  Window::TypeOver(w->HexF, QStringLiteral("123456789"));
  QCOMPARE(w->HexF->text(), QStringLiteral("12345678"));
  QCOMPARE(w->DecF->text(), QStringLiteral("305419896"));
  // A DEC field stops at ten digits. That limit alone does not keep a number in range, since
  // 4294967296 has ten digits too.
  Window::TypeOver(w->DecF2, QStringLiteral("12345678901"));
  QCOMPARE(w->DecF2->text(), QStringLiteral("1234567890"));
  QCOMPARE(w->HexF2->text(), QStringLiteral("499602D2"));
}

void FieldTest::InputMethodTextPassesTheFilter() {
  Window w;
  w->HexF->setFocus();
  w->HexF->selectAll();
  QInputMethodEvent event(QString(), {});
  // An input method hands over its text in one piece, without key events, so it has to be filtered
  // character by character: g and ф go, and 12 in HEX is 18.
  event.setCommitString(QStringLiteral("1g2ф"));
  QApplication::sendEvent(w->HexF, &event);
  QCOMPARE(w->HexF->text(), QStringLiteral("12"));
  QCOMPARE(w->DecF->text(), QStringLiteral("18"));
  QInputMethodEvent inResult(QString(), {});
  inResult.setCommitString(QStringLiteral("7"));
  QApplication::sendEvent(w->DecFRes, &inResult);
  QCOMPARE(w->DecFRes->text(), QStringLiteral("0"));
}

void FieldTest::PanelWritesAreNotTheUsers() {
  Window w;
  // A marker is pending from start-up. Clearing it makes sure that no conversion can stem from it.
  w->Panel().SetMarker({Base::None, 0});
  w->DecF->Write("9");  // a panel write: nothing is converted from it
  // The register is out of step on purpose here: a write by the panel must not set off a
  // conversion, or the panel's own updates would start further ones.
  QCOMPARE(w.Texts(Register::Reg1), (QStringList{"0", "9", "0"}));
  w->DecF->Write("9");                     // unchanged: nothing happens
  w->DecF->setText(QStringLiteral("12"));  // anything else is the user's
  QCOMPARE(w.Texts(Register::Reg1), (QStringList{"1100", "12", "C"}));
}

// Runs the private slots under a QApplication. The .moc include below is needed because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(FieldTest)
#include "FieldTest.moc"
