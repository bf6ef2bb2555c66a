// SPDX-License-Identifier: MIT
// The thirteen buttons, clicked with the mouse on the real window.
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "RegisterPanel.h"
#include "WindowFixture.h"

using bitvane::Register;
using bitvane::testing::Window;

// Fills the two operand registers, presses a button and compares what the three registers then
// show, along with what the message and error sinks recorded. A slot ending in _data supplies the
// rows for the slot of the same name, and a fresh Window in each run keeps one row's values out of
// the next. Order matters within a run: the operands go in first, CheckReg is switched where the
// case needs it, and the button comes last.
class ButtonTest : public QObject {
  Q_OBJECT

 private slots:
  void ButtonsComputeIntoTheirRegister_data();
  void ButtonsComputeIntoTheirRegister();
  void RefusalsShowTheMessageAndChangeNothing_data();
  void RefusalsShowTheMessageAndChangeNothing();
  void UnreadableHexFieldShowsTheError();
  void SpaceAndEnterPressTheFocusedButton();
};

namespace {

// Typing the HEX text fills the whole register, because the other bases follow it: "F0F0" also
// gives BIN 1111000011110000 and DEC 61680.
void Set(Window& w, const QString& hex1, const QString& hex2) {
  Window::TypeOver(w->HexF, hex1);
  Window::TypeOver(w->HexF2, hex2);
}

// The BIN, DEC and HEX texts of a register holding 0. Res starts out like this, so it also serves
// to show that Res was not written.
QStringList Zero() { return {"0", "0", "0"}; }

}  // namespace

void ButtonTest::ButtonsComputeIntoTheirRegister_data() {
  QTest::addColumn<QString>("hex1");
  QTest::addColumn<QString>("hex2");
  QTest::addColumn<bool>("checkReg");
  QTest::addColumn<QStringList>("reg1");  // BIN, DEC, HEX after the click
  QTest::addColumn<QStringList>("reg2");
  QTest::addColumn<QStringList>("res");

  const QStringList f0f0{"1111000011110000", "61680", "F0F0"};
  const QStringList ff00{"1111111100000000", "65280", "FF00"};
  const QStringList ffffffff{QString(32, u'1'), "4294967295", "FFFFFFFF"};
  const QStringList bit31{"1" + QString(31, u'0'), "2147483648", "80000000"};
  const QStringList one{"1", "1", "1"};
  const QStringList two{"10", "2", "2"};
  const QStringList three{"11", "3", "3"};
  // FFFFFFFE + 1 is FFFFFFFF, the largest value 32 bits hold, so it must pass without the overflow
  // message.
  QTest::newRow("AddBut") << "FFFFFFFE"
                          << "1" << false << QStringList{QString(31, u'1') + "0", "4294967294", "FFFFFFFE"}
                          << one << ffffffff;
  // With CheckReg on, 1 + 2 = 3 goes to Res and also replaces the 1 in Reg 1.
  QTest::newRow("AddBut into Reg 1") << "1"
                                     << "2" << true << three << two << three;
  // A difference of exactly 0 is not negative, so it is not refused.
  QTest::newRow("SubBut") << "7"
                          << "7" << false << QStringList{"111", "7", "7"} << QStringList{"111", "7", "7"}
                          << Zero();
  QTest::newRow("OrBut") << "F0F0"
                         << "FF00" << false << f0f0 << ff00
                         << QStringList{"1111111111110000", "65520", "FFF0"};
  QTest::newRow("AndBut") << "F0F0"
                          << "FF00" << false << f0f0 << ff00
                          << QStringList{"1111000000000000", "61440", "F000"};
  // F0F0 xor FF00 is 0FF0, shown without leading zeros: FF0, and 12 binary digits.
  QTest::newRow("XorBut") << "F0F0"
                          << "FF00" << false << f0f0 << ff00 << QStringList{"111111110000", "4080", "FF0"};
  QTest::newRow("XorBut into Reg 1") << "F0F0"
                                     << "FF00" << true << QStringList{"111111110000", "4080", "FF0"} << ff00
                                     << QStringList{"111111110000", "4080", "FF0"};
  // Shifts write back to their operand and leave Res alone. The bit pushed out at the top is lost
  // without a message.
  QTest::newRow("SHLBut") << "80000000"
                          << "1" << false << Zero() << one << Zero();
  // A zero enters at the top, giving 7FFFFFFF; a sign-keeping shift would leave FFFFFFFF.
  QTest::newRow("SHRBut") << "FFFFFFFF"
                          << "1" << false << QStringList{QString(31, u'1'), "2147483647", "7FFFFFFF"} << one
                          << Zero();
  // The top bit comes back at the bottom, where the SHL row above loses it.
  QTest::newRow("RolBut") << "80000000"
                          << "1" << false << one << one << Zero();
  QTest::newRow("RorBut") << "1"
                          << "1" << false << bit31 << one << Zero();
  // The buttons with a 2 in their name change Reg 2: here 1 becomes 2, and the checked box does
  // not send it to Reg 1.
  QTest::newRow("Shl2But ignores CheckReg") << "1"
                                            << "1" << true << one << two << Zero();
  QTest::newRow("Shr2But") << "1"
                           << "1" << false << one << Zero() << Zero();
  QTest::newRow("Rol2But") << "1"
                           << "80000000" << false << one << one << Zero();
  QTest::newRow("Ror2But") << "1"
                           << "1" << false << one << bit31 << Zero();
}

void ButtonTest::ButtonsComputeIntoTheirRegister() {
  QFETCH(QString, hex1);
  QFETCH(QString, hex2);
  QFETCH(bool, checkReg);
  QFETCH(QStringList, reg1);
  QFETCH(QStringList, reg2);
  QFETCH(QStringList, res);
  Window w;
  Set(w, hex1, hex2);
  // Clicks near the left edge instead of the widget's centre, mouseClick's default; the next line
  // proves that the click took effect.
  if (checkReg) QTest::mouseClick(w->CheckReg, Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
  QCOMPARE(w->CheckReg->isChecked(), checkReg);
  // The tag up to its first space is the button's object name, so "AddBut into Reg 1" finds
  // AddBut. A new row's tag has to start the same way.
  const QString name = QString::fromLatin1(QTest::currentDataTag()).section(u' ', 0, 0);
  auto* button = w->findChild<QPushButton*>(name);
  QVERIFY(button);
  QTest::mouseClick(button, Qt::LeftButton);
  QCOMPARE(w.Texts(Register::Reg1), reg1);
  QCOMPARE(w.Texts(Register::Reg2), reg2);
  QCOMPARE(w.Texts(Register::Res), res);
  QVERIFY(w.sinks().messages.empty());
  QVERIFY(w.sinks().errors.empty());
}

void ButtonTest::RefusalsShowTheMessageAndChangeNothing_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QString>("hex1");
  QTest::addColumn<QString>("hex2");
  QTest::addColumn<QString>("message");
  QTest::newRow("ADD overflow") << "AddBut"
                                << "FFFFFFFF"
                                << "1"
                                << QString::fromUtf8(
                                       bitvane::kOverflowMessage.data(),
                                       static_cast<qsizetype>(bitvane::kOverflowMessage.size()));
  // 5 - 7 would be -2, which an unsigned register cannot hold.
  QTest::newRow("SUB negative") << "SubBut"
                                << "5"
                                << "7"
                                << QString::fromUtf8(
                                       bitvane::kNegativeMessage.data(),
                                       static_cast<qsizetype>(bitvane::kNegativeMessage.size()));
}

void ButtonTest::RefusalsShowTheMessageAndChangeNothing() {
  QFETCH(QString, button);
  QFETCH(QString, hex1);
  QFETCH(QString, hex2);
  QFETCH(QString, message);
  Window w;
  Set(w, hex1, hex2);
  // With the box checked, an accepted result would also overwrite Reg 1, so this makes the refusal
  // prove that it stops both writes.
  QTest::mouseClick(w->CheckReg, Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
  const QStringList reg1 = w.Texts(Register::Reg1);
  const QStringList reg2 = w.Texts(Register::Reg2);
  QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);
  // The count comes first: a failed QCOMPARE returns, so front() is not reached on an empty list.
  QCOMPARE(w.sinks().messages.size(), std::size_t{1});
  QCOMPARE(QString::fromStdString(w.sinks().messages.front()), message);
  QCOMPARE(w.Texts(Register::Reg1), reg1);
  QCOMPARE(w.Texts(Register::Reg2), reg2);
  QCOMPARE(w.Texts(Register::Res), Zero());
}

void ButtonTest::UnreadableHexFieldShowsTheError() {
  Window w;
  w->HexF2->setFocus();
  w->HexF2->selectAll();
  w->HexF2->insert(QStringLiteral("-1"));  // as a paste would put it there
  // Drops whatever the insertion itself reported, so that the error compared below is the click's
  // own.
  w.sinks().errors.clear();
  QTest::mouseClick(w->OrBut, Qt::LeftButton);
  QCOMPARE(w.sinks().errors, (std::vector<std::string>{"'$-1' is not a valid integer value"}));
  QCOMPARE(w.Texts(Register::Res), Zero());
}

// Reg 1 goes from 1 to 2 with Space and from 2 to 4 with Return. Reading 4, not 2 or 8, shows that
// Return pressed the button exactly once.
void ButtonTest::SpaceAndEnterPressTheFocusedButton() {
  Window w;
  Set(w, "1", "1");
  w->SHLBut->setFocus(Qt::TabFocusReason);
  QTest::keyClick(w->SHLBut, Qt::Key_Space);
  QCOMPARE(w->HexF->text(), QStringLiteral("2"));
  QTest::keyClick(w->SHLBut, Qt::Key_Return);
  QCOMPARE(w->HexF->text(), QStringLiteral("4"));
}

QTEST_MAIN(ButtonTest)
#include "ButtonTest.moc"
