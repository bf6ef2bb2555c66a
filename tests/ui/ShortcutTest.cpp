// SPDX-License-Identifier: MIT
// The operation keys, pressed as real key events through Qt's key handling
// (the shortcut map, then the focused widget), as the platform delivers them.
#include <QCheckBox>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ErrorDialog.h"
#include "MessageDialog.h"
#include "NumberText.h"
#include "OperationShortcuts.h"
#include "PlatformKeys.h"
#include "WindowFixture.h"

using bitvane::Register;
using bitvane::testing::kWindowActiveMs;
using bitvane::testing::Press;
using bitvane::testing::Scaled;
using bitvane::testing::Window;

class ShortcutTest : public QObject {
  Q_OBJECT

 private slots:
  void KeyActsLikeAClickAndLeavesTheFocus_data();
  void KeyActsLikeAClickAndLeavesTheFocus();
  void CheckBoxKeyTicksWhatTheOperationKeysThenWrite();
  void HoldingAKeyRepeatsOnlyShiftsAndRotations_data();
  void HoldingAKeyRepeatsOnlyShiftsAndRotations();
  void NothingFiresWhileADialogIsOpen_data();
  void NothingFiresWhileADialogIsOpen();
};

namespace {

using Keys = OperationShortcuts;

// A register's three texts, BIN, DEC and HEX, as the window writes them.
QStringList TextsOf(bitvane::RegisterValue value) {
  return {QString::fromStdString(bitvane::Dec2Bin(value)), QString::number(value),
          QString::fromStdString(bitvane::Dec2Hex(value))};
}

QStringList Nine(Window& w) {
  return w.Texts(Register::Reg1) + w.Texts(Register::Reg2) + w.Texts(Register::Res);
}

QStringList Nine(bitvane::RegisterValue reg1, bitvane::RegisterValue reg2, bitvane::RegisterValue res) {
  return TextsOf(reg1) + TextsOf(reg2) + TextsOf(res);
}

void Set(Window& w, const QString& hex1, const QString& hex2) {
  Window::TypeOver(w->HexF, hex1);
  Window::TypeOver(w->HexF2, hex2);
}

}  // namespace

void ShortcutTest::KeyActsLikeAClickAndLeavesTheFocus_data() {
  QTest::addColumn<QString>("focus");
  QTest::addColumn<QKeyCombination>("key");
  QTest::addColumn<QStringList>("texts");  // the nine, Reg 1, Reg 2, Reg Res, each BIN, DEC, HEX
  QTest::addColumn<bool>("checked");

  // Reg 1 = 80000001, Reg 2 = 3 before each key.
  constexpr bitvane::RegisterValue r1 = 0x80000001;
  constexpr bitvane::RegisterValue r2 = 3;
  struct Effect {
    const char* name;
    QKeyCombination key;
    QStringList onReg1;  // with the focus anywhere but a Reg 2 field
    QStringList onReg2;  // with the focus in a Reg 2 field
    bool checked;
  };
  const Effect effects[] = {
      {"Alt+A", Keys::kAdd, Nine(r1, r2, 0x80000004), Nine(r1, r2, 0x80000004), false},
      {"Alt+S", Keys::kSub, Nine(r1, r2, 0x7FFFFFFE), Nine(r1, r2, 0x7FFFFFFE), false},
      {"Alt+O", Keys::kOr, Nine(r1, r2, 0x80000003), Nine(r1, r2, 0x80000003), false},
      {"Alt+N", Keys::kAnd, Nine(r1, r2, 1), Nine(r1, r2, 1), false},
      {"Alt+X", Keys::kXor, Nine(r1, r2, 0x80000002), Nine(r1, r2, 0x80000002), false},
      {"Alt+R", Keys::kResultIntoReg1, Nine(r1, r2, 0), Nine(r1, r2, 0), true},
      {"Alt+Left", Keys::kShiftLeft, Nine(2, r2, 0), Nine(r1, 6, 0), false},
      {"Alt+Right", Keys::kShiftRight, Nine(0x40000000, r2, 0), Nine(r1, 1, 0), false},
      {"Alt+,", Keys::kRotateLeft, Nine(3, r2, 0), Nine(r1, 6, 0), false},
      {"Alt+.", Keys::kRotateRight, Nine(0xC0000000, r2, 0), Nine(r1, 0x80000001, 0), false},
      // Not an operation key: the field's key filter still takes it and inserts nothing.
      {"Alt+B", QKeyCombination(Qt::AltModifier, Qt::Key_B), Nine(r1, r2, 0), Nine(r1, r2, 0), false},
      // Speaks the focused register, changing nothing.
      {"Alt+V", Keys::kSpeakRegister, Nine(r1, r2, 0), Nine(r1, r2, 0), false},
  };
  const char* const focuses[] = {"BinF",    "HexF",    "DecF",    "BinF2",  "HexF2",   "DecF2",
                                 "BinFRes", "HexFRes", "DecFRes", "AddBut", "Shl2But", "CheckReg"};
  for (const char* focus : focuses) {
    const bool reg2 = QByteArray(focus).endsWith("F2");
    for (const Effect& e : effects) {
      QTest::addRow("%s in %s", e.name, focus)
          << QString::fromLatin1(focus) << e.key << (reg2 ? e.onReg2 : e.onReg1) << e.checked;
    }
  }
}

void ShortcutTest::KeyActsLikeAClickAndLeavesTheFocus() {
  QFETCH(QString, focus);
  QFETCH(QKeyCombination, key);
  QFETCH(QStringList, texts);
  QFETCH(bool, checked);
  Window w;
  QVERIFY(w.activated());
  Set(w, "80000001", "3");
  auto* control = w->findChild<QWidget*>(focus);
  QVERIFY(control);
  control->setFocus(Qt::OtherFocusReason);
  QCOMPARE(QApplication::focusWidget(), control);

  Press(&*w, key);
  QCOMPARE(Nine(w), texts);
  QCOMPARE(w->CheckReg->isChecked(), checked);
  QCOMPARE(QApplication::focusWidget(), control);
  QVERIFY(w.sinks().messages.empty());
  QVERIFY(w.sinks().errors.empty());
}

void ShortcutTest::CheckBoxKeyTicksWhatTheOperationKeysThenWrite() {
  Window w;
  Set(w, "1", "2");
  Press(&*w, Keys::kResultIntoReg1);
  Press(&*w, Keys::kAdd);
  Press(&*w, Keys::kAdd);
  QCOMPARE(Nine(w), Nine(5, 2, 5));
  Press(&*w, Keys::kResultIntoReg1);
  QVERIFY(!w->CheckReg->isChecked());
  Press(&*w, Keys::kAdd);
  QCOMPARE(Nine(w), Nine(5, 2, 7));
  QCOMPARE(QApplication::focusWidget(), w->HexF2);
}

void ShortcutTest::HoldingAKeyRepeatsOnlyShiftsAndRotations_data() {
  QTest::addColumn<QKeyCombination>("key");
  QTest::addColumn<QStringList>("texts");
  QTest::addColumn<bool>("checked");
  // Reg 1 = 1, Reg 2 = 1, "Результат в Reg 1" ticked, focus in HexF; the key
  // is pressed and then repeats three times.
  QTest::newRow("Alt+Left shifts four times") << Keys::kShiftLeft << Nine(0x10, 1, 0) << true;
  QTest::newRow("Alt+Right shifts four times") << Keys::kShiftRight << Nine(0, 1, 0) << true;
  QTest::newRow("Alt+, rotates four times") << Keys::kRotateLeft << Nine(0x10, 1, 0) << true;
  QTest::newRow("Alt+. rotates four times") << Keys::kRotateRight << Nine(0x10000000, 1, 0) << true;
  QTest::newRow("Alt+A adds once") << Keys::kAdd << Nine(2, 1, 2) << true;
  QTest::newRow("Alt+S subtracts once") << Keys::kSub << Nine(0, 1, 0) << true;
  QTest::newRow("Alt+X combines once") << Keys::kXor << Nine(0, 1, 0) << true;
  QTest::newRow("Alt+R unticks once") << Keys::kResultIntoReg1 << Nine(1, 1, 0) << false;
}

void ShortcutTest::HoldingAKeyRepeatsOnlyShiftsAndRotations() {
  QFETCH(QKeyCombination, key);
  QFETCH(QStringList, texts);
  QFETCH(bool, checked);
  Window w;
  Set(w, "1", "1");
  w->CheckReg->setChecked(true);
  w->HexF->setFocus(Qt::OtherFocusReason);
  Press(&*w, key, 3);
  QCOMPARE(Nine(w), texts);
  QCOMPARE(w->CheckReg->isChecked(), checked);
  QCOMPARE(QApplication::focusWidget(), w->HexF);
}

namespace {

// Once armed, shows the first message or error in the real modal dialog and
// counts every one, so that a key that wrongly fired inside the dialog shows
// up as a count instead of a second dialog that nothing would close.
struct CountingDialogs final : bitvane::MessageSink, bitvane::ErrorSink {
  void ShowMessage(std::string_view text) override {
    if (armed && ++shown == 1) MessageDialog().ShowMessage(text);
  }
  void ShowError(std::string_view message) override {
    if (armed && ++shown == 1) ErrorDialog().ShowError(message);
  }
  bool armed = false;
  int shown = 0;
};

}  // namespace

void ShortcutTest::NothingFiresWhileADialogIsOpen_data() {
  QTest::addColumn<QKeyCombination>("opener");
  QTest::addColumn<QString>("hex2");
  QTest::newRow("ADD overflow message") << Keys::kAdd << "1";
  QTest::newRow("OR on an unreadable HEX text, error") << Keys::kOr << "-1";
}

void ShortcutTest::NothingFiresWhileADialogIsOpen() {
  QFETCH(QKeyCombination, opener);
  QFETCH(QString, hex2);
  CountingDialogs dialogs;
  TForm1 form(dialogs, dialogs);
  form.Start();
  QVERIFY(QTest::qWaitForWindowActive(&form, Scaled(kWindowActiveMs)));
  Window::TypeOver(form.HexF, QStringLiteral("FFFFFFFF"));
  form.HexF2->setFocus(Qt::OtherFocusReason);
  form.HexF2->selectAll();
  form.HexF2->insert(hex2);  // as a paste would put it there
  form.HexF->setFocus(Qt::OtherFocusReason);
  const auto nine = [&form] {
    QStringList texts;
    for (FieldEdit* field : form.findChildren<FieldEdit*>()) texts << field->text();
    return texts;
  };
  const QStringList before = nine();

  const QKeyCombination keys[] = {Keys::kAdd,        Keys::kSub,        Keys::kOr,
                                  Keys::kAnd,        Keys::kXor,        Keys::kResultIntoReg1,
                                  Keys::kShiftLeft,  Keys::kShiftRight, Keys::kRotateLeft,
                                  Keys::kRotateRight};
  bool dialogWasActive = false;
  QStringList during;
  bool checkedDuring = true;
  QTimer::singleShot(0, &form, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    dialogWasActive = QTest::qWaitForWindowActive(dialog, Scaled(kWindowActiveMs)) &&
                      QApplication::activeWindow() == dialog;
    for (QKeyCombination key : keys) {
      Press(dialog, key);
      Press(&form, key);  // the blocked window's own events go nowhere either
    }
    during = nine();
    checkedDuring = form.CheckReg->isChecked();
    QTest::keyClick(dialog, Qt::Key_Return);
  });
  dialogs.armed = true;
  Press(&form, opener);

  QVERIFY(dialogWasActive);
  QCOMPARE(dialogs.shown, 1);
  QCOMPARE(during, before);
  QVERIFY(!checkedDuring);
  QCOMPARE(nine(), before);
  QVERIFY(!form.CheckReg->isChecked());
  // The window's focus stays in HexF, for when the window is active again.
  QCOMPARE(form.focusWidget(), form.HexF);
}

QTEST_MAIN(ShortcutTest)
#include "ShortcutTest.moc"
