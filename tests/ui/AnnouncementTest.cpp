// SPDX-License-Identifier: MIT
// What a screen reader is told after each operation, key or click: the
// accessibility events the window sends, caught before they reach the
// platform, with the focus where the user left it.
#include <QAccessible>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "Announcer.h"
#include "OperationShortcuts.h"
#include "Phrases.h"
#include "PlatformKeys.h"
#include "WindowFixture.h"

using bitvane::testing::Press;
using bitvane::testing::Window;
using Keys = OperationShortcuts;

// Checks the phrases the window announces, at two points: what it hands to the installed listener,
// collected in said, and what reaches assistive technology, collected by NotificationWatch. Each
// test sets up a window, puts a watch on the application, sends keys or clicks and compares both
// lists with the expected phrases. The data rows give the register texts, the check box, the focus
// and the action. The last test removes the listener and expects the operations to work in
// silence.
class AnnouncementTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test calls init before and cleanup after each test function, and for every data row, so no
  // phrase or listener carries over from one row to the next.
  void init();
  void cleanup();
  void PhraseTexts_data();
  void PhraseTexts();
  void EachActionSaysWhatItWrote_data();
  void EachActionSaysWhatItWrote();
  void TheSamePhraseIsShownAgain();
  void NothingIsMadeOrSaidWithoutAListener();
};

namespace {

// What the window said, and whether each phrase reached assistive technology
// as it expects it: from Qt 6.8 as the platform's announcement event, before
// that as the name of a notification that is shown.
QStringList said;

void Listen(const QString& phrase) { said << phrase; }

// The update handler and the event filter both append to shown_, so the tests compare the same
// list whatever the Qt version. The watch must also be installed as an event filter on the
// application; constructing it is not enough for the route through the shown notification.
class NotificationWatch final : public QObject {
  Q_OBJECT

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
 public:
  NotificationWatch() {
    announced_ = &shown_;
    // The handler is a plain function pointer, so the lambda can capture nothing and finds the
    // list through the static announced_. That allows one watch at a time.
    QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
      if (event->type() == QAccessible::Announcement && announced_) {
        *announced_ << static_cast<QAccessibleAnnouncementEvent*>(event)->message();
      }
    });
  }
  ~NotificationWatch() override {
    // The handler goes first, so no event can arrive for a list that is about to be destroyed.
    QAccessible::installUpdateHandler(nullptr);
    announced_ = nullptr;
  }
  NotificationWatch(const NotificationWatch&) = delete;
  NotificationWatch& operator=(const NotificationWatch&) = delete;

 private:
  static inline QStringList* announced_ = nullptr;
#endif

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A filter on the application sees the events of every object, so it picks out the showing of
    // an Announcer.
    if (event->type() == QEvent::Show && qobject_cast<Announcer*>(watched)) {
      const QAccessibleInterface* shown = QAccessible::queryAccessibleInterface(watched);
      // A wrong role adds a placeholder and not the name, so the comparison fails with a visible
      // reason.
      shown_ << (shown && shown->role() == QAccessible::Notification
                     ? shown->text(QAccessible::Name)
                     : QStringLiteral("(not a notification)"));
    }
    return QObject::eventFilter(watched, event);
  }

 public:
  QStringList shown_;
};

}  // namespace

void AnnouncementTest::init() {
  said.clear();
  Announcer::InstallListener(Listen);
}

void AnnouncementTest::cleanup() { Announcer::InstallListener(nullptr); }

// Rows for PhraseTexts, which Qt Test pairs by the _data suffix.
void AnnouncementTest::PhraseTexts_data() {
  QTest::addColumn<QString>("phrase");
  QTest::addColumn<QString>("expected");
  QTest::newRow("result") << phrases::Written("Reg Res", "27", "1B") << "Reg Res = 27, hex 1B";
  // The largest 32-bit value must be written unsigned, not as -1.
  QTest::newRow("result into Reg 1 too") << phrases::Written("Reg Res and Reg 1", "4294967295", "FFFFFFFF")
                                         << "Reg Res and Reg 1 = 4294967295, hex FFFFFFFF";
  QTest::newRow("register") << phrases::Register("Reg 2", "7", "7", "111") << "Reg 2 = 7, hex 7, binary 111";
  QTest::newRow("checked") << phrases::CheckBox("Результат в Reg 1", true) << "Результат в Reg 1 checked";
  QTest::newRow("not checked") << phrases::CheckBox("Результат в Reg 1", false)
                               << "Результат в Reg 1 not checked";
}

void AnnouncementTest::PhraseTexts() {
  QFETCH(QString, phrase);
  QFETCH(QString, expected);
  QCOMPARE(phrase, expected);
}

// The values streamed into a row must follow the order in which the columns are added here.
void AnnouncementTest::EachActionSaysWhatItWrote_data() {
  QTest::addColumn<QString>("hex1");
  QTest::addColumn<QString>("hex2");
  QTest::addColumn<bool>("checked");
  QTest::addColumn<QString>("focus");
  QTest::addColumn<QKeyCombination>("key");  // pressed with the focus in `focus`
  QTest::addColumn<QString>("click");        // or this control clicked with the mouse
  QTest::addColumn<QStringList>("expected");

  const QKeyCombination space{Qt::Key_Space};
  const QKeyCombination enter{Qt::Key_Return};
  // The expected phrases come before the check box and the register texts, so that most rows can
  // leave out the last three. The empty click column marks a row as a key press.
  const auto key = [](const char* name, const char* focus, QKeyCombination pressed,
                      const QStringList& expected, bool checked = false, const char* hex1 = "14",
                      const char* hex2 = "7") {
    QTest::newRow(name) << hex1 << hex2 << checked << focus << pressed << QString() << expected;
  };
  // Reg 1 = 14 (20), Reg 2 = 7 unless a row says otherwise.
  key("Alt+A in Reg 1 HEX", "HexF", Keys::kAdd, {"Reg Res = 27, hex 1B"});
  key("Alt+S in Reg 2 DEC", "DecF2", Keys::kSub, {"Reg Res = 13, hex D"});
  // In binary the registers are 10100 and 00111: OR gives 10111 = 23, and in the next two rows AND
  // gives 00100 = 4 and XOR gives 10011 = 19.
  key("Alt+O in Reg Res HEX", "HexFRes", Keys::kOr, {"Reg Res = 23, hex 17"});
  key("Alt+N on ADD", "AddBut", Keys::kAnd, {"Reg Res = 4, hex 4"});
  key("Alt+X in Reg 1 BIN", "BinF", Keys::kXor, {"Reg Res = 19, hex 13"});
  key("Alt+A into Reg 1 too", "HexF", Keys::kAdd, {"Reg Res and Reg 1 = 27, hex 1B"}, true);
  key("Alt+Left in Reg 1 HEX", "HexF", Keys::kShiftLeft, {"Reg 1 = 40, hex 28"});
  key("Alt+Right in Reg 1 DEC", "DecF", Keys::kShiftRight, {"Reg 1 = 10, hex A"});
  // With the focus outside both operand registers, as here and in Reg Res below, the shift and
  // rotate keys are expected to act on Reg 1.
  key("Alt+, on the check box", "CheckReg", Keys::kRotateLeft, {"Reg 1 = 40, hex 28"});
  key("Alt+. in Reg Res BIN", "BinFRes", Keys::kRotateRight, {"Reg 1 = 10, hex A"});
  key("Alt+Left in Reg 2 HEX", "HexF2", Keys::kShiftLeft, {"Reg 2 = 14, hex E"});
  key("Alt+Right in Reg 2 BIN", "BinF2", Keys::kShiftRight, {"Reg 2 = 3, hex 3"});
  key("Alt+, in Reg 2 DEC", "DecF2", Keys::kRotateLeft, {"Reg 2 = 14, hex E"});
  // 7 is 111 in binary; its lowest bit moves to the top and leaves 11 below, which makes hex
  // 80000003.
  key("Alt+. in Reg 2 HEX", "HexF2", Keys::kRotateRight, {"Reg 2 = 2147483651, hex 80000003"});
  key("Space on ADD", "AddBut", space, {"Reg Res = 27, hex 1B"});
  key("Enter on SUB", "SubBut", enter, {"Reg Res = 13, hex D"});
  key("Space on SHL register 2", "Shl2But", space, {"Reg 2 = 14, hex E"});
  key("Alt+R ticks", "HexF", Keys::kResultIntoReg1, {"Результат в Reg 1 checked"});
  // Starts ticked, so the same key must now say the opposite.
  key("Alt+R unticks", "DecF2", Keys::kResultIntoReg1, {"Результат в Reg 1 not checked"}, true);
  // The screen reader speaks a focused check box's state itself.
  key("Space on the focused check box", "CheckReg", space, {});
  key("Alt+V in Reg 1 HEX", "HexF", Keys::kSpeakRegister, {"Reg 1 = 20, hex 14, binary 10100"});
  key("Alt+V in Reg 2 DEC", "DecF2", Keys::kSpeakRegister, {"Reg 2 = 7, hex 7, binary 111"});
  // Nothing has been calculated yet, so Reg Res still holds 0.
  key("Alt+V in Reg Res BIN", "BinFRes", Keys::kSpeakRegister, {"Reg Res = 0, hex 0, binary 0"});
  key("Alt+V on XOR", "XorBut", Keys::kSpeakRegister, {"Reg 1 = 20, hex 14, binary 10100"});
  key("Alt+V on the check box", "CheckReg", Keys::kSpeakRegister, {"Reg 1 = 20, hex 14, binary 10100"});
  // A refusal is its message box, read as an alert; nothing else is said.
  key("Alt+A overflow", "HexF", Keys::kAdd, {}, false, "FFFFFFFF", "1");
  // The box is ticked, yet neither Reg Res nor Reg 1 may be announced, because 1 - 2 is refused
  // before anything is written.
  key("Alt+S negative", "HexF2", Keys::kSub, {}, true, "1", "2");
  // The unreadable text is in Reg 2: here it is the second operand, in the next row the only one.
  key("Alt+O on an unreadable HEX text", "HexF", Keys::kOr, {}, false, "14", "-1");
  key("Alt+Left on an unreadable HEX text", "HexF2", Keys::kShiftLeft, {}, false, "14", "-1");

  // The focus starts in Reg 1 HEX for every click, and the key column stays empty because it is
  // not used.
  const auto click = [](const char* control, const QStringList& expected) {
    QTest::addRow("click on %s", control)
        << "14"
        << "7" << false << "HexF" << QKeyCombination() << control << expected;
  };
  click("XorBut", {"Reg Res = 19, hex 13"});
  // The button names its register itself: Reg 2 rotates although the focus was in Reg 1.
  click("Ror2But", {"Reg 2 = 2147483651, hex 80000003"});
  click("SHLBut", {"Reg 1 = 40, hex 28"});
  click("CheckReg", {});
}

void AnnouncementTest::EachActionSaysWhatItWrote() {
  QFETCH(QString, hex1);
  QFETCH(QString, hex2);
  QFETCH(bool, checked);
  QFETCH(QString, focus);
  QFETCH(QKeyCombination, key);
  QFETCH(QString, click);
  QFETCH(QStringList, expected);
  Window w;
  QVERIFY(w.activated());
  Window::TypeOver(w->HexF, hex1);
  w->HexF2->setFocus(Qt::OtherFocusReason);
  // Selecting all makes the insert below replace the initial text instead of adding to it.
  w->HexF2->selectAll();
  w->HexF2->insert(hex2);  // as a paste would put it there, unreadable or not
  w->CheckReg->setChecked(checked);
  auto* control = w->findChild<QWidget*>(focus);
  QVERIFY(control);
  control->setFocus(Qt::OtherFocusReason);
  // Drops anything said while the registers and the box were being set up, so that only the action
  // under test counts.
  said.clear();
  // Declared after the window and so destroyed before it, which keeps the window's closing out of
  // the list.
  NotificationWatch watch;
  qApp->installEventFilter(&watch);

  if (click.isEmpty()) {
    Press(&*w, key);
    // A shortcut must not move the focus. Only key rows check this, as a mouse click may take it.
    QCOMPARE(QApplication::focusWidget(), control);
  } else {
    auto* clicked = w->findChild<QAbstractButton*>(click);
    QVERIFY(clicked);
    QTest::mouseClick(clicked, Qt::LeftButton);
  }
  QCOMPARE(said, expected);
  // The same list is expected from both sides: a phrase given to the listener must also have
  // reached assistive technology, once and in order.
  QCOMPARE(watch.shown_, expected);
}

void AnnouncementTest::TheSamePhraseIsShownAgain() {
  Window w;
  Window::TypeOver(w->HexF, QStringLiteral("F0"));
  NotificationWatch watch;
  qApp->installEventFilter(&watch);
  Press(&*w, Keys::kOr);
  // Reg 2 is 0, so both presses give F0 and the second changes no text. It must still be
  // announced, or the user could not tell that the key worked. Since said is not cleared after the
  // typing, the comparison also shows that typing announces nothing.
  Press(&*w, Keys::kOr);
  const QStringList twice(2, QStringLiteral("Reg Res = 240, hex F0"));
  QCOMPARE(said, twice);
  QCOMPARE(watch.shown_, twice);
}

void AnnouncementTest::NothingIsMadeOrSaidWithoutAListener() {
  // Undoes what init installed for this test.
  Announcer::InstallListener(nullptr);
  // The test means something only while no assistive technology is active, since that could be a
  // reason to announce as well.
  QVERIFY(!QAccessible::isActive());
  Window w;
  Window::TypeOver(w->HexF, QStringLiteral("14"));
  // The order gives the values below: 14 + 0 puts 14 in Reg Res, the shift turns Reg 1 into 28,
  // and the box is ticked after the addition, so that Reg 1 is not overwritten by it.
  for (QKeyCombination key : {Keys::kAdd, Keys::kShiftLeft, Keys::kResultIntoReg1, Keys::kSpeakRegister}) {
    Press(&*w, key);
  }
  QCOMPARE(w->HexFRes->text(), QStringLiteral("14"));
  QCOMPARE(w->HexF->text(), QStringLiteral("28"));
  QVERIFY(w->CheckReg->isChecked());
  QVERIFY(said.isEmpty());
  // Not even the announcing object may have been created.
  QVERIFY(!w->findChild<Announcer*>());
}

// Supplies main with a QApplication. The .moc include below is needed because classes with
// Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(AnnouncementTest)
#include "AnnouncementTest.moc"
