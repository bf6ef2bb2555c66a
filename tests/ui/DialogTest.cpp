// SPDX-License-Identifier: MIT
// The message and error dialogs, and the application's last line of defence.
#include <unistd.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <stdexcept>

#include "Application.h"
#include "ErrorDialog.h"
#include "MessageDialog.h"
#include "PanelFixture.h"
#include "RegisterPanel.h"

// Checks the text, look and keys of the message and error boxes, then what becomes of an exception
// that leaves an event handler. Boxes from Make are inspected without being shown; ShowMessage and
// ShowError block, so the key that closes them is queued beforehand. The last two slots make a
// Thrower fail and read the recorded errors or standard error. The sinks belong to main and are
// shared with the Application through ApplicationErrors, so they carry over from slot to slot, and
// the slot that reads them clears them first.
class DialogTest : public QObject {
  Q_OBJECT

 public:
  // The error sink the application reports to: the recording one, or one
  // that fails as a dialog can (no memory for it, say) while `failing` is set.
  struct ApplicationErrors final : bitvane::ErrorSink {
    explicit ApplicationErrors(bitvane::testing::RecordingSinks& sinks) : recorded(sinks) {}
    void ShowError(std::string_view message) override {
      // Thrown before the recording, so a failed dialog leaves no entry in the sinks.
      if (failing) throw std::bad_alloc();
      recorded.ShowError(message);
    }
    // Held by reference: main owns the sinks, and they must outlive this object.
    bitvane::testing::RecordingSinks& recorded;
    bool failing = false;
  };

  // Takes the same two objects the running Application reports to, so a flag set in a slot reaches
  // the application's next report.
  DialogTest(bitvane::testing::RecordingSinks& sinks, ApplicationErrors& errors)
      : sinks_(sinks), errors_(errors) {}

 private slots:
  void MessageShowsTwoCleanLines_data();
  void MessageShowsTwoCleanLines();
  void MessageBoxHasCaptionNoIconAndOneOkButton();
  void EnterAndEscapeCloseTheMessage_data();
  void EnterAndEscapeCloseTheMessage();
  void ErrorAddsTheFullStop_data();
  void ErrorAddsTheFullStop();
  void ErrorBoxHasCaptionErrorIconAndOneOkButton();
  void ExceptionEscapingAHandlerIsShownAndTheLoopGoesOn();
  void ErrorWhoseDialogFailsGoesToStandardError();

 private:
  bitvane::testing::RecordingSinks& sinks_;
  ApplicationErrors& errors_;
};

namespace {

// Passes the length along, since a string_view need not end in a null character.
QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Closes the next modal dialog with a key, once it shows. The call goes with
// `context`, which must not outlive `seenText`: when no dialog came, it is
// dropped instead of writing to a text that is gone.
void PressInNextDialog(const QObject* context, Qt::Key key, QString* seenText) {
  // A zero timer fires on the next turn of an event loop, which is the dialog's own once it
  // blocks. This therefore has to be queued before the dialog is opened.
  QTimer::singleShot(0, context, [key, seenText] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog) return;
    // Read before the key is sent, because the key ends the dialog.
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) *seenText = box->text();
    QTest::keyClick(dialog, key);
  });
}

}  // namespace

void DialogTest::MessageShowsTwoCleanLines_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shown");
  QTest::newRow("overflow") << FromUtf8(bitvane::kOverflowMessage)
                            << QStringLiteral("Ошибка: переполнение разрядов!!!\nСлишком большие числа!!!");
  QTest::newRow("negative") << FromUtf8(bitvane::kNegativeMessage)
                            << QStringLiteral("Ошибка: переполнение разрядов!!!\nОтрицательный результат!!!");
  // The pair counts as one line break, not two.
  QTest::newRow("CR LF") << "a\r\nb"
                         << "a\nb";
  QTest::newRow("lone CR") << "a\rb"
                           << "a\nb";
  QTest::newRow("one line") << "plain"
                            << "plain";
}

void DialogTest::MessageShowsTwoCleanLines() {
  QFETCH(QString, text);
  QFETCH(QString, shown);
  // Keeps the bytes alive while Make reads them; the string_view only points into this array.
  const QByteArray utf8 = text.toUtf8();
  QCOMPARE(
      MessageDialog::Make(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())))->text(),
      shown);
}

void DialogTest::MessageBoxHasCaptionNoIconAndOneOkButton() {
  const auto box = MessageDialog::Make(bitvane::kOverflowMessage);
  QCOMPARE(box->windowTitle(), QStringLiteral("Bitvane"));
  QCOMPARE(box->icon(), QMessageBox::NoIcon);
  QCOMPARE(box->buttons().size(), 1);
  auto* ok = qobject_cast<QPushButton*>(box->button(QMessageBox::Ok));
  QVERIFY(ok);
  // The button text may carry an & that marks its shortcut key, so it is removed before comparing.
  QCOMPARE(ok->text().remove(u'&'), QStringLiteral("OK"));
  QVERIFY(ok->icon().isNull());
  QCOMPARE(box->defaultButton(), ok);
  QCOMPARE(box->escapeButton(), ok);
  // With Qt's automatic format, a message that looks like markup would be shown as rich text.
  QCOMPARE(box->textFormat(), Qt::PlainText);
  QVERIFY(!box->parentWidget());  // centred on the screen, not on a window
}

void DialogTest::EnterAndEscapeCloseTheMessage_data() {
  QTest::addColumn<int>("key");
  QTest::newRow("Enter") << int(Qt::Key_Return);
  QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void DialogTest::EnterAndEscapeCloseTheMessage() {
  QFETCH(int, key);
  QString seen;
  // Declared after `seen`, so it is destroyed first, and a timer still pending goes with it.
  const QObject closer;
  PressInNextDialog(&closer, static_cast<Qt::Key>(key), &seen);
  MessageDialog().ShowMessage(bitvane::kNegativeMessage);  // returns once the key closed it
  QCOMPARE(seen, QStringLiteral("Ошибка: переполнение разрядов!!!\nОтрицательный результат!!!"));
}

void DialogTest::ErrorAddsTheFullStop_data() {
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("shown");
  // The full stop is added by the box, not by whoever reports the error; the two rows below keep
  // the ending they have.
  QTest::newRow("conversion error") << "'$G' is not a valid integer value"
                                    << "'$G' is not a valid integer value.";
  QTest::newRow("ends with a full stop") << "Done."
                                         << "Done.";
  QTest::newRow("ends before the full stop") << "Really!"
                                             << "Really!";
}

void DialogTest::ErrorAddsTheFullStop() {
  QFETCH(QString, message);
  QFETCH(QString, shown);
  const QByteArray utf8 = message.toUtf8();
  QCOMPARE(
      ErrorDialog::Make(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())))->text(),
      shown);
}

void DialogTest::ErrorBoxHasCaptionErrorIconAndOneOkButton() {
  const auto box = ErrorDialog::Make("'2147483648x' is not a valid integer value");
  QCOMPARE(box->windowTitle(), QStringLiteral("Bitvane"));
  QCOMPARE(box->icon(), QMessageBox::Critical);
  QCOMPARE(box->buttons().size(), 1);
  QVERIFY(box->button(QMessageBox::Ok));
  QCOMPARE(box->escapeButton(), box->button(QMessageBox::Ok));

  QString seen;
  const QObject closer;
  // The box above was only built. This part runs ShowError itself, so the text is read from a
  // dialog that is really on show.
  PressInNextDialog(&closer, Qt::Key_Return, &seen);
  ErrorDialog().ShowError("'$G' is not a valid integer value");
  QCOMPARE(seen, QStringLiteral("'$G' is not a valid integer value."));
}

namespace {

class Thrower final : public QObject {
  Q_OBJECT

 public:
  // A User event throws straight out of event(), the way a faulty handler would; other events get
  // the usual treatment.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) throw std::runtime_error("handler failed");
    return QObject::event(event);
  }
};

}  // namespace

void DialogTest::ExceptionEscapingAHandlerIsShownAndTheLoopGoesOn() {
  sinks_.errors.clear();
  Thrower thrower;
  QEvent event(QEvent::User);
  // Covers direct delivery: the exception must be stopped before sendEvent returns here, or the
  // slot would end at this line.
  QCoreApplication::sendEvent(&thrower, &event);
  // Covers delivery from the event queue. Qt deletes a posted event, so this one must come from
  // new, unlike the one on the stack above.
  QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
  QCoreApplication::processEvents();
  QCOMPARE(sinks_.errors, (std::vector<std::string>{"handler failed", "handler failed"}));
}

void DialogTest::ErrorWhoseDialogFailsGoesToStandardError() {
  QTemporaryFile captured;
  QVERIFY(captured.open());
  // Flushed before the switch, so that older buffered output does not land in the captured file.
  std::fflush(stderr);
  // A second descriptor for the real standard error, needed to put it back once dup2 has replaced
  // it.
  const int savedStderr = dup(STDERR_FILENO);
  QVERIFY(savedStderr >= 0);
  QVERIFY(dup2(captured.handle(), STDERR_FILENO) >= 0);

  errors_.failing = true;
  Thrower thrower;
  QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
  QCoreApplication::processEvents();
  // Reset at once, since the same object serves the whole run.
  errors_.failing = false;

  // Flush while descriptor 2 still leads to the file, then restore it before comparing, so that a
  // failure is reported in the usual place.
  std::fflush(stderr);
  dup2(savedStderr, STDERR_FILENO);
  close(savedStderr);
  // Writing through the duplicate moved the shared file position to the end, so reading has to
  // start over from 0.
  captured.seek(0);
  // The original exception's text is what must survive, not that of the bad_alloc thrown while
  // reporting it.
  QCOMPARE(captured.readAll(), QByteArray("bitvane: handler failed\n"));
}

// Written out instead of QTEST_MAIN because the Application under test needs an error sink. Each
// object refers to ones declared before it, and destruction runs in reverse, so this order keeps
// the references valid.
int main(int argc, char* argv[]) {
  bitvane::testing::RecordingSinks sinks;
  DialogTest::ApplicationErrors errors(sinks);
  Application app(argc, argv, errors);
  DialogTest test(sinks, errors);
  return QTest::qExec(&test, argc, argv);
}

#include "DialogTest.moc"
