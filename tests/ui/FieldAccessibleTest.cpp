// SPDX-License-Identifier: MIT
// The register fields as assistive technology reads and edits them, through
// the interface QAccessible gives for the real fields: every text question
// answered at once at any offset, and every edit through the field's gate.
// A question that hangs fails this test by its short time-out.
#include <QAccessible>
#include <QTest>

#include "WindowFixture.h"

using bitvane::Base;
using bitvane::Register;
using bitvane::testing::Scaled;
using bitvane::testing::Window;

// Questions and edits real register fields through their accessible interfaces, and compares the
// answers, the ranges and the register's three texts with tables of expected values. Question rows
// place the text with Show, so no conversion gets in the way; edit rows type a starting value,
// send one request and look at the whole register. A refused edit leaves the register as it was,
// and its error arrives later from the event loop, so the sinks are checked both before and after
// events run. The remaining slots cover out-of-range setters, character positions, read-only
// results and the field's name, role and state.
Q_DECLARE_METATYPE(QAccessible::TextBoundaryType)

class FieldAccessibleTest : public QObject {
  Q_OBJECT

 private slots:
  void TextQuestionsAnswerWithTheirRange_data();
  void TextQuestionsAnswerWithTheirRange();
  void EditsAreWhatAPasteThereDoes_data();
  void EditsAreWhatAPasteThereDoes();
  void SettersOutsideTheTextChangeNothing();
  void CharacterExtentsFollowTheShownText();
  void ResultFieldsOfferNoEditAndTakeNone();
  void KeepsWhatTheLineEditShows();
};

namespace {

// QAccessible keeps the interface in its own cache and owns it, so callers must not delete it.
QAccessibleInterface* Accessible(FieldEdit* field) { return QAccessible::queryAccessibleInterface(field); }

// Puts `text` into the field as the panel writes, converting nothing.
void Show(Window& w, FieldEdit* field, const QString& text) {
  // Has to come before the write: it leaves no base marked as the one being edited, so the text
  // goes in as it stands.
  w->Panel().SetMarker({Base::None, 0});
  field->Write(text.toStdString());
}

// The longest BIN text a register can show, equal to FFFFFFFF.
const QString kOnes = QString(32, u'1');

}  // namespace

void FieldAccessibleTest::TextQuestionsAnswerWithTheirRange_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("question");
  // QFETCH and addColumn can carry this enum because it is declared as a metatype above.
  QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
  QTest::addColumn<int>("offset");
  QTest::addColumn<QString>("expected");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("end");
  // Builds the tag from the row's own values, so a failure names the field, text, question,
  // boundary number and offset at once.
  const auto row = [](const char* field, const QString& text, const char* question,
                      QAccessible::TextBoundaryType boundary, int offset, const QString& expected, int start,
                      int end) {
    QTest::addRow("%s %s %s %d at %d", field, qPrintable(text), question, int(boundary), offset)
        << QString::fromLatin1(field) << text << QString::fromLatin1(question) << boundary << offset
        << expected << start << end;
  };
  using A = QAccessible;
  // Characters: the one at the offset, before it and after it; nothing
  // outside the text, nor at its end. The caret (-2) stands at the end.
  row("DecF", "256", "at", A::CharBoundary, 0, "2", 0, 1);
  // Ranges exclude their end: the last character of "256" is 2 to 3.
  row("DecF", "256", "at", A::CharBoundary, 2, "6", 2, 3);
  // Offset 3 is a valid caret place but has no character, so the answer is empty with the range
  // closed up at the end.
  row("DecF", "256", "at", A::CharBoundary, 3, "", 3, 3);
  row("DecF", "256", "at", A::CharBoundary, 4, "", 3, 3);
  // -1 stands for the end of the text and answers as offset 3 does.
  row("DecF", "256", "at", A::CharBoundary, -1, "", 3, 3);
  row("DecF", "256", "at", A::CharBoundary, -2, "", 3, 3);
  // -3 has no special meaning, so the range closes up at 0 instead of at the end.
  row("DecF", "256", "at", A::CharBoundary, -3, "", 0, 0);
  // The end is a fair place to look back from, giving the "6"; offset 4, two rows down, is outside
  // and gives nothing.
  row("DecF", "256", "before", A::CharBoundary, 3, "6", 2, 3);
  row("DecF", "256", "before", A::CharBoundary, 0, "", 0, 0);
  row("DecF", "256", "before", A::CharBoundary, 4, "", 3, 3);
  // The caret stands at 3, so this matches the row that asks with 3 itself.
  row("DecF", "256", "before", A::CharBoundary, -2, "6", 2, 3);
  row("DecF", "256", "after", A::CharBoundary, 0, "5", 1, 2);
  // The last character has nothing after it, and the range closes up at the end.
  row("DecF", "256", "after", A::CharBoundary, 2, "", 3, 3);
  row("DecF", "256", "after", A::CharBoundary, 3, "", 3, 3);
  row("DecF", "256", "after", A::CharBoundary, -3, "", 0, 0);
  row("BinF", kOnes, "at", A::CharBoundary, 31, "1", 31, 32);
  row("HexFRes", "0", "at", A::CharBoundary, 0, "0", 0, 1);
  // A value has no spaces: its word, sentence, line and paragraph are the
  // whole value, at the caret after it too; nothing comes before or after.
  for (const A::TextBoundaryType boundary :
       {A::WordBoundary, A::SentenceBoundary, A::LineBoundary, A::ParagraphBoundary, A::NoBoundary}) {
    row("DecF", "256", "at", boundary, 0, "256", 0, 3);
    row("DecF", "256", "at", boundary, 2, "256", 0, 3);
    // Unlike the character question at the same place, the end of the text still belongs to the
    // value here.
    row("DecF", "256", "at", boundary, 3, "256", 0, 3);
    row("DecF", "256", "at", boundary, -1, "256", 0, 3);
    row("DecF", "256", "at", boundary, -2, "256", 0, 3);
    // One past the end is outside the text for these units too.
    row("DecF", "256", "at", boundary, 4, "", 3, 3);
    row("DecF", "256", "at", boundary, -3, "", 0, 0);
    // Nothing comes before the whole value, so the range closes up at 0; the "after" rows below
    // close up at 3.
    row("DecF", "256", "before", boundary, 3, "", 0, 0);
    row("DecF", "256", "before", boundary, -1, "", 0, 0);
    row("DecF", "256", "after", boundary, 0, "", 3, 3);
    row("DecF", "256", "after", boundary, -1, "", 3, 3);
    // 8 is the length of this value, the caret's place after its last digit.
    row("HexF2", "FFFFFFFF", "at", boundary, 8, "FFFFFFFF", 0, 8);
    row("BinFRes", kOnes, "at", boundary, 32, kOnes, 0, 32);
    row("HexFRes", "0", "at", boundary, 1, "0", 0, 1);
  }
  // The text has no attributes: one run over all of it, read from any
  // character (a run of one offset made a screen reader drop the last
  // character); nothing outside the text.
  row("DecF", "256", "attributes", A::CharBoundary, 0, "", 0, 3);
  // Asked from the last character, the run still goes from 0 to 3.
  row("DecF", "256", "attributes", A::CharBoundary, 2, "", 0, 3);
  row("DecF", "256", "attributes", A::CharBoundary, 3, "", 3, 3);
  row("DecF", "256", "attributes", A::CharBoundary, -3, "", 0, 0);
  row("BinF2", kOnes, "attributes", A::CharBoundary, 31, "", 0, 32);
}

void FieldAccessibleTest::TextQuestionsAnswerWithTheirRange() {
  QFETCH(QString, field);
  QFETCH(QString, text);
  QFETCH(QString, question);
  QFETCH(QAccessible::TextBoundaryType, boundary);
  QFETCH(int, offset);
  Window w;
  FieldEdit* edit = w.Field(qPrintable(field));
  Show(w, edit, text);
  QAccessibleTextInterface* iface = Accessible(edit)->textInterface();
  QVERIFY(iface);
  // No row expects -100, so a question that leaves its range unset fails. The same happens to a
  // row with a misspelt question, as none of the branches below runs.
  int start = -100;
  int end = -100;
  QString answer;
  if (question == u"at") answer = iface->textAtOffset(offset, boundary, &start, &end);
  if (question == u"before") answer = iface->textBeforeOffset(offset, boundary, &start, &end);
  if (question == u"after") answer = iface->textAfterOffset(offset, boundary, &start, &end);
  if (question == u"attributes") answer = iface->attributes(offset, &start, &end);
  QTEST(answer, "expected");
  QTEST(start, "start");
  QTEST(end, "end");
  // Asking must not alter the field.
  QCOMPARE(edit->text(), text);
}

// With nothing typed, the field holds its starting "0", which is why "replace" from 0 to 1 swaps
// the whole text. A row with an empty refusal expects the edit to go through or to be ignored in
// silence.
void FieldAccessibleTest::EditsAreWhatAPasteThereDoes_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("typed");  // typed over the field first
  QTest::addColumn<QString>("request");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("end");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("expected");  // the register's BIN, DEC, HEX
  QTest::addColumn<QString>("refusal");
  const auto row = [](const char* tag, const char* field, const char* typed, const char* request, int start,
                      int end, const QString& text, const QStringList& expected, const char* refusal = "") {
    QTest::newRow(tag) << QString::fromLatin1(field) << QString::fromLatin1(typed)
                       << QString::fromLatin1(request) << start << end << text << expected
                       << QString::fromLatin1(refusal);
  };
  // Whole texts, as SetTextContents gives them: kept, converted or refused.
  row("BIN set 101", "BinF", "", "replace", 0, 1, "101", {"101", "5", "5"});
  // A digit that is not binary becomes 0 instead of being refused.
  row("BIN set 2 reads as 0", "BinF", "11", "replace", 0, 2, "2", {"0", "0", "0"});
  row("BIN set 33 ones is cut to 32", "BinF", "", "replace", 0, 1, QString(33, u'1'),
      {kOnes, "4294967295", "FFFFFFFF"});
  // Goes through the interface's setText, which takes no range, so the two zeros are unused.
  row("BIN value set", "BinF", "", "value", 0, 0, "110", {"110", "6", "6"});
  row("HEX set ff is upper-cased", "HexF", "", "replace", 0, 1, "ff", {"11111111", "255", "FF"});
  row("HEX set 123456789 is cut to 8", "HexF", "", "replace", 0, 1, "123456789",
      {"10010001101000101011001111000", "305419896", "12345678"});
  // The error quotes the upper-cased text behind a $, and the register keeps the A typed before.
  row("HEX set xyz is refused", "HexF", "a", "replace", 0, 1, "xyz", {"1010", "10", "A"},
      "'$XYZ' is not a valid integer value");
  row("HEX set blank is refused", "HexF", "a", "replace", 0, 1, " 1", {"1010", "10", "A"},
      "'$ 1' is not a valid integer value");
  // DEC accepts a minus sign and wraps: -1 becomes 4294967295.
  row("DEC set -1 reads as FFFFFFFF", "DecF", "", "replace", 0, 1, "-1", {kOnes, "4294967295", "FFFFFFFF"});
  row("DEC set x0 reads as 0", "DecF", "5", "replace", 0, 1, "x0", {"0", "0", "0"});
  // DEC also reads hexadecimal behind a 0x prefix, so 0x10 is 16.
  row("DEC set 0x10 reads as 16", "DecF", "", "replace", 0, 1, "0x10", {"10000", "16", "10"});
  // 4294967296 is one more than 32 bits hold; it has 10 digits, so its length does not stop it,
  // and the 7 stays.
  row("DEC set 4294967296 is refused", "DecF", "7", "replace", 0, 1, "4294967296", {"111", "7", "7"},
      "'4294967296' is not a valid integer value");
  row("DEC2 set 12", "DecF2", "", "replace", 0, 1, "12", {"1100", "12", "C"});
  // Insertions and deletions at their place.
  row("BIN insert 0 at the end", "BinF", "1", "insert", 1, 1, "0", {"10", "2", "2"});
  row("BIN2 insert 1 at the start", "BinF2", "10", "insert", 0, 0, "1", {"110", "6", "6"});
  // The text has one character, so 1 is the last valid place; 2 is ignored, not moved back to the
  // end.
  row("BIN insert past the end", "BinF", "1", "insert", 2, 2, "1", {"1", "1", "1"});
  row("BIN insert before the start", "BinF", "1", "insert", -1, -1, "1", {"1", "1", "1"});
  // "12" reads as "10", digit by digit, which makes the value 2.
  row("BIN insert 2 reads as 0", "BinF", "1", "insert", 1, 1, "2", {"10", "2", "2"});
  row("HEX insert g is refused", "HexF", "1f", "insert", 0, 0, "g", {"11111", "31", "1F"},
      "'$G1F' is not a valid integer value");
  // Eight digits fill the field, so the ninth is dropped without an error.
  row("HEX2 insert into a full field", "HexF2", "12345678", "insert", 8, 8, "9",
      {"10010001101000101011001111000", "305419896", "12345678"});
  // The "2" of 123 is replaced, giving 193, and BIN and HEX follow.
  row("DEC replace the middle", "DecF", "123", "replace", 1, 2, "9", {"11000001", "193", "C1"});
  row("DEC delete a range", "DecF", "123", "delete", 0, 2, "", {"11", "3", "3"});
  // An emptied field becomes 0 instead of staying blank.
  row("DEC delete all", "DecF", "123", "delete", 0, 3, "", {"0", "0", "0"});
  // A reversed range is ignored, not swapped round.
  row("DEC delete reversed range", "DecF", "123", "delete", 2, 1, "", {"1111011", "123", "7B"});
  // End 4 lies past the three characters, so the whole request is dropped; cutting it to 3 would
  // have left "1".
  row("DEC delete past the end", "DecF", "123", "delete", 1, 4, "", {"1111011", "123", "7B"});
  // DEC holds 10 digits, so the added 5 falls away and the value stays at its maximum.
  row("DEC insert making 11 digits is cut", "DecF", "4294967295", "insert", 10, 10, "5",
      {kOnes, "4294967295", "FFFFFFFF"});
}

void FieldAccessibleTest::EditsAreWhatAPasteThereDoes() {
  QFETCH(QString, field);
  QFETCH(QString, typed);
  QFETCH(QString, request);
  QFETCH(int, start);
  QFETCH(int, end);
  QFETCH(QString, text);
  QFETCH(QString, refusal);
  Window w;
  FieldEdit* edit = w.Field(qPrintable(field));
  // Typing brings BIN, DEC and HEX into step before the request, so the expected texts show the
  // request's own effect.
  if (!typed.isEmpty()) Window::TypeOver(edit, typed);
  QAccessibleInterface* iface = Accessible(edit);
  QAccessibleEditableTextInterface* editable = iface->editableTextInterface();
  QVERIFY(editable);
  if (request == u"replace") editable->replaceText(start, end, text);
  if (request == u"insert") editable->insertText(start, text);
  if (request == u"delete") editable->deleteText(start, end);
  if (request == u"value") iface->setText(QAccessible::Value, text);
  // Nothing is shown while the request is being answered.
  QVERIFY(w.sinks().errors.empty());
  // Reads the whole register the field belongs to. No events have been processed since the
  // request, so the conversion must be finished when the request returns.
  QTEST(w.Texts(bitvane::SpecOf(edit->Id()).reg), "expected");
  if (refusal.isEmpty()) {
    // Gives a wrongly queued error the chance to appear before the sinks are checked again.
    QCoreApplication::processEvents();
    QVERIFY(w.sinks().errors.empty());
  } else {
    // The refusal's message comes from the event loop. (Not QTRY_COMPARE: Qt 6.8's
    // narrows its timeout to int inside the macro, which -Wconversion rejects.)
    QVERIFY(QTest::qWaitFor([&w] { return !w.sinks().errors.empty(); }, Scaled(5000)));
    QCOMPARE(w.sinks().errors, (std::vector<std::string>{refusal.toStdString()}));
  }
  QVERIFY(w.sinks().messages.empty());
}

void FieldAccessibleTest::SettersOutsideTheTextChangeNothing() {
  Window w;
  Window::TypeOver(w->DecF, QStringLiteral("256"));
  QAccessibleTextInterface* iface = Accessible(w->DecF)->textInterface();
  // Selects the "5" in the middle, so that a moved caret, a lost selection or a changed text each
  // shows up in `unchanged`.
  w->DecF->setSelection(1, 1);
  const auto unchanged = [&w] {
    return w->DecF->text() == u"256" && w->DecF->selectionStart() == 1 && w->DecF->selectedText() == u"5";
  };
  // Here -1 does not stand for the end, as it does in the text questions.
  iface->setCursorPosition(-1);
  QVERIFY(unchanged());
  iface->setCursorPosition(4);
  QVERIFY(unchanged());
  iface->setSelection(0, -1, 2);
  QVERIFY(unchanged());
  iface->setSelection(0, 0, 4);
  QVERIFY(unchanged());
  // The range is valid, but the field has a single selection, number 0, so number 1 is refused.
  iface->setSelection(1, 0, 1);
  QVERIFY(unchanged());
  iface->addSelection(2, 5);
  QVERIFY(unchanged());
  iface->removeSelection(1);
  QVERIFY(unchanged());
  iface->scrollToSubstring(0, 9);
  QVERIFY(unchanged());
  int start = 0;
  int end = 0;
  // A selection that does not exist is reported as -1, -1; the zeros set above would not pass for
  // that.
  iface->selection(1, &start, &end);
  QCOMPARE(start, -1);
  QCOMPARE(end, -1);
  iface->selection(0, &start, &end);
  QCOMPARE(start, 1);
  QCOMPARE(end, 2);
  QCOMPARE(iface->text(-1, 2), QString());
  QCOMPARE(iface->text(0, 4), QString());
  // A reversed range gives an empty text, not the characters between the two offsets.
  QCOMPARE(iface->text(2, 1), QString());
  QCOMPARE(iface->text(1, 3), QStringLiteral("56"));
  // In range, the setters do what they say.
  iface->setCursorPosition(3);
  // 3 is the place after the last character and still in range; moving there also clears the
  // selection, as the next line checks.
  QCOMPARE(iface->cursorPosition(), 3);
  QCOMPARE(iface->selectionCount(), 0);
  iface->setSelection(0, 0, 3);
  QCOMPARE(w->DecF->selectedText(), QStringLiteral("256"));
  iface->removeSelection(0);
  QCOMPARE(iface->selectionCount(), 0);
}

void FieldAccessibleTest::CharacterExtentsFollowTheShownText() {
  Window w;
  Window::TypeOver(w->HexF, QStringLiteral("1f8"));
  w->HexF->grab();  // the line edit places its text where it paints it
  QAccessibleTextInterface* iface = Accessible(w->HexF)->textInterface();
  // Offsets -1 and 3 lie on either side of the three characters and have no place on screen.
  QVERIFY(iface->characterRect(-1).isEmpty());
  QVERIFY(iface->characterRect(3).isEmpty());
  // Character rectangles come in screen coordinates, so the field is mapped to the screen as well.
  const QRect field(w->HexF->mapToGlobal(QPoint(0, 0)), w->HexF->size());
  int left = field.left();
  for (int offset = 0; offset < 3; ++offset) {
    const QRect r = iface->characterRect(offset);
    QVERIFY2(field.contains(r), qPrintable(QStringLiteral("character %1 at %2,%3 %4x%5 field %6,%7")
                                               .arg(offset)
                                               .arg(r.x())
                                               .arg(r.y())
                                               .arg(r.width())
                                               .arg(r.height())
                                               .arg(field.x())
                                               .arg(field.y())));
    // Characters must run from left to right without overlap. QRect's right() is the last pixel
    // inside, so a neighbour that touches it starts one further on.
    QVERIFY(r.left() >= left);
    left = r.right();
    // The way back: a point just inside the character, at half its height, must give the same
    // offset.
    QCOMPARE(iface->offsetAtPoint(r.topLeft() + QPoint(1, r.height() / 2)), offset);
  }
  // The value stands flush right.
  QVERIFY(iface->characterRect(2).right() > field.center().x());
  // A point outside the field belongs to no character.
  QCOMPARE(iface->offsetAtPoint(field.topLeft() - QPoint(5, 5)), -1);
}

void FieldAccessibleTest::ResultFieldsOfferNoEditAndTakeNone() {
  Window w;
  Window::TypeOver(w->HexF, QStringLiteral("5"));
  // 5 + 0 puts 5 in Res, so a request that wrongly got through with "1" would be noticed.
  w->AddButClick();
  for (FieldEdit* field : {w->BinFRes, w->HexFRes, w->DecFRes}) {
    QAccessibleInterface* iface = Accessible(field);
    // Having no editable interface tells assistive technology that the field cannot be changed;
    // the state flags below must agree.
    QVERIFY(!iface->editableTextInterface());
    QVERIFY(iface->state().readOnly);
    QVERIFY(!iface->state().editable);
    // A value can still be sent this way without the editable interface, so it has to be ignored
    // too.
    iface->setText(QAccessible::Value, QStringLiteral("1"));
  }
  QCOMPARE(w.Texts(Register::Res), (QStringList{"101", "5", "5"}));
  // Calls the field directly, past the accessible interface: the field itself must refuse and say
  // so by returning false.
  QVERIFY(!w->BinFRes->EditFromOutside(0, 1, QStringLiteral("1")));
  QCOMPARE(w.Texts(Register::Res), (QStringList{"101", "5", "5"}));
}

void FieldAccessibleTest::KeepsWhatTheLineEditShows() {
  Window w;
  Window::TypeOver(w->HexF2, QStringLiteral("c"));
  QAccessibleInterface* iface = Accessible(w->HexF2);
  QCOMPARE(iface->role(), QAccessible::EditableText);
  QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Reg 2 HEX"));
  QVERIFY(iface->text(QAccessible::Description).startsWith(QStringLiteral("Register 2 in hexadecimal")));
  QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("C"));
  QVERIFY(iface->state().editable);
  // Typing over the field left the focus in it.
  QVERIFY(iface->state().focused);
  QVERIFY(iface->state().selectableText);
  QCOMPARE(iface->textInterface()->characterCount(), 1);
  // The caret stands after the one typed character.
  QCOMPARE(iface->textInterface()->cursorPosition(), 1);
  QVERIFY(iface->editableTextInterface());
}

QTEST_MAIN(FieldAccessibleTest)
#include "FieldAccessibleTest.moc"
