// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "Announcer.h"
#include "FieldAccessible.h"
#include "FieldEdit.h"
#include "OperationShortcuts.h"
#include "Phrases.h"

namespace {

// Builds the calculator's window and turns clicks into register operations followed by speech. The
// constructor makes the controls, fixes the tab order, hands the nine fields to the register panel
// and then binds the keys. A click handler lets the panel work and passes on its answer whether
// anything was written; if so, the new texts are read back from the fields and spoken. The fields
// are thus the source of what is said, and no second copy of a register's value is held here.
// Shared helpers derive names, tooltips and accessible descriptions from one set of texts.
QFont Bold(QFont font) {
  font.setBold(true);
  return font;
}

// A label or the check box keeps its left, top and height and reaches right
// up to a little before `room`, where the next control or the window's edge
// begins, so that a font wider than the design's still shows the whole
// caption. The caption is not measured: that would load the bold font before
// the window is first shown, and painting loads it soon enough.
void Widen(QWidget* widget, QRect rect, int room) {
  // Pixels left free between the widened control and `room`.
  constexpr int kGap = 3;
  // QRect::right() is the last column inside the rectangle, hence the extra 1. Label1 spans
  // columns 19 to 62 with room 72, so its right edge moves to 72 - 3 - 1 = 68, leaving columns 69
  // to 71 free. The maximum keeps the design's width should the room be smaller than that.
  rect.setRight(std::max(rect.right(), room - kGap - 1));
  widget->setGeometry(rect);
}

// What the five combining buttons also do with the check box ticked.
QString AlsoIntoReg1() {
  // Starts with a comma because it is inserted straight after "Reg Res" in each explanation. The
  // quoted caption repeats the text given to CheckReg in the constructor, so the two have to be
  // changed together.
  return QStringLiteral(",\nand into Reg 1 too while \"Результат в Reg 1\" is ticked");
}

// A control's explanation goes into its tooltip, ending with the control's
// shortcut, and the same text into its accessible description, where the
// tooltip's line breaks are spaces; its name starts with what it shows.
void Describe(QWidget* control, const QString& name, const QString& explanation, const QString& shortcut) {
  control->setAccessibleName(name);
  // An empty shortcut, as the fields pass, adds no trailing line break.
  const QString tip = shortcut.isEmpty() ? explanation : explanation + u'\n' + shortcut;
  control->setToolTip(tip);
  // Works on a copy, because QString::replace changes the string it is called on and the tooltip
  // needs its line breaks.
  control->setAccessibleDescription(QString(tip).replace(u'\n', u' '));
}

// "Shortcut: Alt+A." or, where the key's target depends on the focus,
// "Shortcut: Alt+Left, <where>."
QString ShortcutLine(QKeyCombination key, const QString& where = QString()) {
  // Taken from the same key constant that is bound, so the text shown follows a change of key.
  const QString spoken = OperationShortcuts::Spoken(key);
  return where.isEmpty() ? QStringLiteral("Shortcut: %1.").arg(spoken)
                         : QStringLiteral("Shortcut: %1, %2.").arg(spoken, where);
}

// "Reg 1", "Reg 2", "Reg Res": a row's label without its " =".
QString RowName(bitvane::Register reg) {
  // Res leaves the switch for the return below, so each path yields a name without a default
  // label, and a compiler that checks switches over enums can still point out a new register.
  switch (reg) {
    case bitvane::Register::Reg1: return QStringLiteral("Reg 1");
    case bitvane::Register::Reg2: return QStringLiteral("Reg 2");
    case bitvane::Register::Res: break;
  }
  return QStringLiteral("Reg Res");
}

// Names the column as its heading label does. None has no column of its own and falls in with DEC.
QString ColumnName(bitvane::Base base) {
  switch (base) {
    case bitvane::Base::Bin: return QStringLiteral("BIN");
    case bitvane::Base::Hex: return QStringLiteral("HEX");
    case bitvane::Base::Dec:
    case bitvane::Base::None: break;
  }
  return QStringLiteral("DEC");
}

QString FieldExplanation(const bitvane::FieldSpec& spec) {
  // The result register is described in words, the other two by number.
  const QString reg = spec.reg == bitvane::Register::Res
                          ? QStringLiteral("The result register")
                          : QStringLiteral("Register %1").arg(spec.reg == bitvane::Register::Reg1 ? 1 : 2);
  QString base;
  // The digit counts all follow from 32 bits: 32 binary digits, 32 / 4 = 8 hexadecimal digits, and
  // 4294967295, which is 2^32 - 1 and has 10 decimal digits.
  switch (spec.base) {
    case bitvane::Base::Bin: base = QStringLiteral("in binary: up to 32 digits, 0 and 1"); break;
    case bitvane::Base::Hex:
      base = QStringLiteral("in hexadecimal: up to 8 digits, 0 to 9 and A to F");
      break;
    case bitvane::Base::Dec:
    case bitvane::Base::None: base = QStringLiteral("in decimal: up to 10 digits, 0 to 4294967295"); break;
  }
  const QString rest = spec.readOnly
                           ? QStringLiteral("Read-only: only the operation buttons write it.")
                           : QStringLiteral("Typing here rewrites the register's other two fields.");
  // For HexF the first line reads "Register 1 in hexadecimal: up to 8 digits, 0 to 9 and A to F."
  // The speaking key stands in the text itself because it is the same for all nine fields and
  // belongs to no single control.
  return QStringLiteral("%1 %2.\n%3\nWith a screen reader, %4 speaks this register.")
      .arg(reg, base, rest, OperationShortcuts::Spoken(OperationShortcuts::kSpeakRegister));
}

}  // namespace

// The controls must exist before the register panel, since Fields() reads their member pointers.
// They are children of the window and deleted by QWidget's destructor, which runs after the
// members are destroyed; the panel is therefore gone before the fields it works on.
TForm1::TForm1(bitvane::MessageSink& messages, bitvane::ErrorSink& errors, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) {
  // Before the first field: with assistive technology listening, a field's
  // own set-up already asks for its interface, and the first one made is kept.
  FieldAccessible::Install();
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(window_look::Caption());
  setFixedSize(kClientWidth, kClientHeight);
  // Set before the first child is made: the bold fonts of the labels and the check box are copied
  // from font() at that moment.
  setFont(window_look::Font());
  // The window's face is the button colour of whatever palette is in force,
  // so that it follows a dark theme and a theme change after start.
  setBackgroundRole(QPalette::Button);
  setAutoFillBackground(true);

  // Created in this order, which is also the order in which they overlap.
  // The last argument is where the room to the right of the label ends.
  Label1 = MakeLabel("Label1", {19, 27, 44, 13}, QStringLiteral("Reg 1 ="), 72);
  // Each label's room ends where its neighbour starts: 72 is the left edge of the BIN fields,
  // while 344, 472 and 588 below are the left edges of the next column headings.
  Label2 = MakeLabel("Label2", {19, 54, 44, 13}, QStringLiteral("Reg 2 ="), 72);
  Label3 = MakeLabel("Label3", {5, 87, 58, 13}, QStringLiteral("Reg Res ="), 72);
  Label4 = MakeLabel("Label4", {171, 5, 19, 13}, QStringLiteral("BIN"), 344);
  Label5 = MakeLabel("Label5", {344, 5, 21, 13}, QStringLiteral("HEX"), 472);
  Label6 = MakeLabel("Label6", {472, 5, 21, 13}, QStringLiteral("DEC"), 588);
  Label7 = MakeLabel("Label7", {588, 5, 100, 13}, QStringLiteral("Операции сдвига"), kClientWidth);
  // The nine fields form a grid: BIN at x 72, HEX at 288 and DEC at 415, with the rows at y 24, 51
  // and 84. Moving one field means moving its heading and the neighbouring rooms too.
  HexF = MakeField(bitvane::FieldId::HexF, {288, 24, 121, 21});
  AddBut = MakeButton(
      "AddBut", {90, 120, 75, 25}, QStringLiteral("ADD"), QStringLiteral("ADD"),
      QStringLiteral("Adds Reg 2 to Reg 1 and writes the sum into Reg Res%1;\na sum over 32 bits is "
                     "refused.")
          .arg(AlsoIntoReg1()),
      ShortcutLine(OperationShortcuts::kAdd), &TForm1::AddButClick);
  BinF = MakeField(bitvane::FieldId::BinF, {72, 24, 210, 21});
  DecF = MakeField(bitvane::FieldId::DecF, {415, 24, 121, 21});
  HexF2 = MakeField(bitvane::FieldId::HexF2, {288, 51, 121, 21});
  BinF2 = MakeField(bitvane::FieldId::BinF2, {72, 51, 210, 21});
  DecF2 = MakeField(bitvane::FieldId::DecF2, {415, 51, 121, 21});
  HexFRes = MakeField(bitvane::FieldId::HexFRes, {288, 84, 121, 21});
  BinFRes = MakeField(bitvane::FieldId::BinFRes, {72, 84, 210, 21});
  DecFRes = MakeField(bitvane::FieldId::DecFRes, {415, 84, 121, 21});
  // The buttons of a pair touch: this one starts at 542 and is 47 wide, so SHRBut starts at 589.
  // The Reg 2 pair repeats the same columns one row lower, at y 51.
  SHLBut = MakeShiftButton("SHLBut", {542, 24, 47, 21}, QStringLiteral("<<SHL"), 1,
                           QStringLiteral("Shifts Reg 1 one bit left; bit 0 becomes 0."),
                           OperationShortcuts::kShiftLeft, &TForm1::SHLButClick);
  SHRBut = MakeShiftButton("SHRBut", {589, 24, 47, 21}, QStringLiteral("SHR>>"), 1,
                           QStringLiteral("Shifts Reg 1 one bit right; bit 31 becomes 0."),
                           OperationShortcuts::kShiftRight, &TForm1::SHRButClick);
  SubBut =
      MakeButton("SubBut", {171, 120, 75, 25}, QStringLiteral("SUB"), QStringLiteral("SUB"),
                 QStringLiteral("Subtracts Reg 2 from Reg 1 and writes the difference into Reg Res%1;\na "
                                "negative result is refused.")
                     .arg(AlsoIntoReg1()),
                 ShortcutLine(OperationShortcuts::kSub), &TForm1::SubButClick);
  OrBut = MakeButton(
      "OrBut", {300, 120, 75, 25}, QStringLiteral("OR"), QStringLiteral("OR"),
      QStringLiteral("Writes the bitwise OR of Reg 1 and Reg 2 into Reg Res%1.").arg(AlsoIntoReg1()),
      ShortcutLine(OperationShortcuts::kOr), &TForm1::OrButClick);
  AndBut = MakeButton(
      "AndBut", {381, 120, 75, 25}, QStringLiteral("AND"), QStringLiteral("AND"),
      QStringLiteral("Writes the bitwise AND of Reg 1 and Reg 2 into Reg Res%1.").arg(AlsoIntoReg1()),
      ShortcutLine(OperationShortcuts::kAnd), &TForm1::AndButClick);
  XorBut = MakeButton(
      "XorBut", {462, 120, 75, 25}, QStringLiteral("XOR"), QStringLiteral("XOR"),
      QStringLiteral("Writes the bitwise XOR of Reg 1 and Reg 2 into Reg Res%1.").arg(AlsoIntoReg1()),
      ShortcutLine(OperationShortcuts::kXor), &TForm1::XorButClick);
  Shl2But = MakeShiftButton("Shl2But", {542, 51, 47, 21}, QStringLiteral("<<SHL"), 2,
                            QStringLiteral("Shifts Reg 2 one bit left; bit 0 becomes 0."),
                            OperationShortcuts::kShiftLeft, &TForm1::Shl2ButClick);
  Shr2But = MakeShiftButton("Shr2But", {589, 51, 47, 21}, QStringLiteral("SHR>>"), 2,
                            QStringLiteral("Shifts Reg 2 one bit right; bit 31 becomes 0."),
                            OperationShortcuts::kShiftRight, &TForm1::Shr2ButClick);
  RolBut = MakeShiftButton("RolBut", {641, 24, 49, 21}, QStringLiteral("<<ROL"), 1,
                           QStringLiteral("Rotates Reg 1 one bit left; bit 31 comes round to bit 0."),
                           OperationShortcuts::kRotateLeft, &TForm1::RolButClick);
  RorBut = MakeShiftButton("RorBut", {690, 24, 49, 21}, QStringLiteral("ROR>>"), 1,
                           QStringLiteral("Rotates Reg 1 one bit right; bit 0 comes round to bit 31."),
                           OperationShortcuts::kRotateRight, &TForm1::RorButClick);
  Rol2But = MakeShiftButton("Rol2But", {641, 51, 49, 21}, QStringLiteral("<<ROL"), 2,
                            QStringLiteral("Rotates Reg 2 one bit left; bit 31 comes round to bit 0."),
                            OperationShortcuts::kRotateLeft, &TForm1::Rol2ButClick);
  Ror2But = MakeShiftButton("Ror2But", {690, 51, 49, 21}, QStringLiteral("ROR>>"), 2,
                            QStringLiteral("Rotates Reg 2 one bit right; bit 0 comes round to bit 31."),
                            OperationShortcuts::kRotateRight, &TForm1::Ror2ButClick);
  // A separating line between the operands and the result: the Reg 2 row ends above y 72, the
  // frame covers 75 to 79, and the result row starts at 84.
  Panel1 = MakePanel("Panel1", {72, 75, 465, 5}, QFrame::Panel, QFrame::Sunken, 1);

  // The caption also serves as the accessible name and as the words spoken when the state changes.
  // An ampersand in it would mark a mnemonic for Qt and turn up in both, since text() returns it
  // unchanged.
  CheckReg = new QCheckBox(QStringLiteral("Результат в Reg 1"), this);
  CheckReg->setObjectName(QStringLiteral("CheckReg"));
  CheckReg->setFont(Bold(font()));
  Describe(CheckReg, CheckReg->text(),
           QStringLiteral("When ticked, ADD, SUB, OR, AND and XOR\nalso write their result into Reg 1."),
           ShortcutLine(OperationShortcuts::kResultIntoReg1));
  Widen(CheckReg, {575, 124, 130, 17}, kClientWidth);

  // The remaining frames divide the lower part: Panel2 runs above the button row, Panel4 stands
  // between SUB and OR, and Panel5 between XOR and the check box.
  Panel2 = MakePanel("Panel2", {3, 112, 736, 4}, QFrame::Box, QFrame::Sunken, 1);
  Panel3 = MakePanel("Panel3", {8, 120, 65, 27}, QFrame::Box, QFrame::Sunken, 1);
  Panel4 = MakePanel("Panel4", {273, 119, 9, 25}, QFrame::Box, QFrame::Sunken, 1);
  Panel5 = MakePanel("Panel5", {555, 119, 9, 25}, QFrame::Box, QFrame::Sunken, 1);

  // Positions are fixed, so the labels, buttons and check box must not mirror themselves in a
  // right-to-left locale: a left-aligned label would move its text to the right edge, and the
  // check box would draw its box on the other side.
  for (QWidget* w : std::initializer_list<QWidget*>{
           Label1, Label2, Label3, Label4, Label5, Label6, Label7,  CheckReg, AddBut,  SubBut, OrBut,
           AndBut, XorBut, SHLBut, SHRBut, RolBut, RorBut, Shl2But, Shr2But,  Rol2But, Ror2But}) {
    w->setLayoutDirection(Qt::LeftToRight);
  }

  // The keyboard's path through the window, spelled out so that it does not hang on the order of
  // creation. It starts at HexF, which Start() focuses, and leaves out labels and panels.
  QWidget* const tabOrder[] = {HexF,    AddBut,  BinF,   DecF,   HexF2,   BinF2,   DecF2,   HexFRes,
                               BinFRes, DecFRes, SHLBut, SHRBut, SubBut,  OrBut,   AndBut,  XorBut,
                               Shl2But, Shr2But, RolBut, RorBut, Rol2But, Ror2But, CheckReg};
  // setTabOrder places its second widget right after its first, so the chain has to be built from
  // the front in overlapping pairs: HexF to AddBut, AddBut to BinF, and so on, 22 calls for 23
  // controls.
  for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
    QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
  }

  // Needs all nine field pointers set, as Fields() copies them now; a field replaced later would
  // not reach the panel.
  panel_ = std::make_unique<bitvane::RegisterPanel>(Fields(), messages, errors);
  // An edit an assistive technology asks for and the field refuses is
  // reported as a refused paste is.
  for (FieldEdit* field : {BinF, HexF, DecF, BinF2, HexF2, DecF2, BinFRes, HexFRes, DecFRes})
    field->SetRefusalSink(&errors);
  // Owned by the window as its parent, so no pointer is kept, and the `this` captured by the
  // lambda stays valid for as long as the keys work. In each braced pair the Reg 1 button comes
  // first; swapping the two would compile and make the key act on the wrong register.
  new OperationShortcuts(this,
                         {.add = AddBut,
                          .sub = SubBut,
                          .orOp = OrBut,
                          .andOp = AndBut,
                          .xorOp = XorBut,
                          .resultIntoReg1 = CheckReg,
                          .shiftLeft = {SHLBut, Shl2But},
                          .shiftRight = {SHRBut, Shr2But},
                          .rotateLeft = {RolBut, Rol2But},
                          .rotateRight = {RorBut, Ror2But}},
                         [this] { return FocusedRegister(); });
  // toggled rather than clicked, so that a change of state made by code is announced as well.
  connect(CheckReg, &QCheckBox::toggled, this, &TForm1::AnnounceCheckReg);
  // A QShortcut works by default for the whole window, whichever of its controls has the focus.
  auto* speak = new QShortcut(QKeySequence(OperationShortcuts::kSpeakRegister), this);
  // Holding the key down would otherwise start the same announcement over and over.
  speak->setAutoRepeat(false);
  connect(speak, &QShortcut::activated, this, &TForm1::SpeakFocusedRegister);
}

// Gathers the field pointers into an array indexed by FieldId. FocusedRegister() turns an index
// back into a FieldId, so the slot has to be the enum's value and not the order of the calls
// below.
bitvane::PanelFields TForm1::Fields() const {
  // The braces start every slot as null. A field left out below would stay null, and Shown()
  // dereferences the slots without checking.
  bitvane::PanelFields fields{};
  auto put = [&fields](bitvane::FieldId id, FieldEdit* field) {
    fields[static_cast<std::size_t>(id)] = field;
  };
  put(bitvane::FieldId::BinF, BinF);
  put(bitvane::FieldId::HexF, HexF);
  put(bitvane::FieldId::DecF, DecF);
  put(bitvane::FieldId::BinF2, BinF2);
  put(bitvane::FieldId::HexF2, HexF2);
  put(bitvane::FieldId::DecF2, DecF2);
  put(bitvane::FieldId::BinFRes, BinFRes);
  put(bitvane::FieldId::HexFRes, HexFRes);
  put(bitvane::FieldId::DecFRes, DecFRes);
  return fields;
}

// `room` is the x position at which the next control or the window's edge begins; the label may
// grow up to just before it.
QLabel* TForm1::MakeLabel(const char* name, QRect rect, const QString& caption, int room) {
  auto* label = new QLabel(caption, this);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(Bold(font()));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Widen(label, rect, room);
  return label;
}

// The field's register, base and read-only state all come from the spec of `id`, and so do its
// name and explanation: HexF2 is called "Reg 2 HEX".
FieldEdit* TForm1::MakeField(bitvane::FieldId id, QRect rect) {
  const bitvane::FieldSpec& spec = bitvane::SpecOf(id);
  auto* field = new FieldEdit(spec, this);
  field->setGeometry(rect);
  Describe(field, RowName(spec.reg) + u' ' + ColumnName(spec.base), FieldExplanation(spec), QString());
  return field;
}

QPushButton* TForm1::MakeButton(const char* name, QRect rect, const QString& caption,
                                const QString& accessibleName, const QString& explanation,
                                const QString& shortcut, void (TForm1::*handler)()) {
  auto* button = new QPushButton(caption, this);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(rect);
  Describe(button, accessibleName, explanation, shortcut);
  // Enter clicks the focused button, as Space does.
  button->setAutoDefault(true);
  // Mouse, keyboard and the operation keys all arrive through this one signal, so each way of
  // pressing the button runs the same handler and the same announcement.
  connect(button, &QPushButton::clicked, this, handler);
  return button;
}

// The shift and rotation buttons share their captions and their keys with the
// other register's: the name says the register, the shortcut where the focus must be.
QPushButton* TForm1::MakeShiftButton(const char* name, QRect rect, const QString& caption, int reg,
                                     const QString& explanation, QKeyCombination key,
                                     void (TForm1::*handler)()) {
  // The arrows are decoration that would be read aloud: "<<SHL" becomes "SHL", and the accessible
  // name for register 1 "SHL register 1".
  QString words = caption;
  words.remove(u'<').remove(u'>');
  // Mirrors the rule by which the keys choose a button: Reg 2 needs the focus in one of its
  // fields, and all else, the result fields included, means Reg 1.
  const QString where = reg == 2 ? QStringLiteral("with the focus in a Reg 2 field")
                                 : QStringLiteral("with the focus anywhere but in a Reg 2 field");
  return MakeButton(name, rect, caption, QStringLiteral("%1 register %2").arg(words).arg(reg), explanation,
                    ShortcutLine(key, where), handler);
}

// QFrame takes shape and shadow as one combined value, which is why both come in as plain
// integers.
QFrame* TForm1::MakePanel(const char* name, QRect rect, int shape, int shadow, int lineWidth) {
  auto* panel = new QFrame(this);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameStyle(shape | shadow);
  panel->setLineWidth(lineWidth);
  panel->setGeometry(rect);
  return panel;
}

void TForm1::CentreOnScreen() {
  // A window without a screen of its own falls back to the primary one.
  const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  // With no screen at all the window keeps its position.
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  // On an available area of 1920 by 1040 at the origin, the centre is (959, 519); half the window
  // is 742 / 2 = 371 by 149 / 2 = 74, so it moves to (588, 445). The area leaves out task bars and
  // docks.
  move(area.center() - QPoint(width() / 2, height() / 2));
}

// Position and focus are set before show(), so the window does not appear elsewhere first and then
// jump. Qt remembers the focus chosen for a hidden window and grants it once the window becomes
// active.
void TForm1::Start() {
  CentreOnScreen();
  HexF->setFocus(Qt::OtherFocusReason);
  show();
  activateWindow();
}

// The five combining handlers read the check box at the moment of the click. Ticking it afterwards
// therefore copies no earlier result into Reg 1; its own signal leads to speech alone.
void TForm1::AddButClick() { AnnounceCombined(panel_->AddButClick(CheckReg->isChecked())); }
void TForm1::SubButClick() { AnnounceCombined(panel_->SubButClick(CheckReg->isChecked())); }
void TForm1::OrButClick() { AnnounceCombined(panel_->OrButClick(CheckReg->isChecked())); }
void TForm1::AndButClick() { AnnounceCombined(panel_->AndButClick(CheckReg->isChecked())); }
void TForm1::XorButClick() { AnnounceCombined(panel_->XorButClick(CheckReg->isChecked())); }
// The shift and rotation handlers ignore the check box, because they write back into the register
// they read. The register named here has to match the panel method called, or the wrong value is
// spoken.
void TForm1::SHLButClick() { AnnounceShifted(bitvane::Register::Reg1, panel_->SHLButClick()); }
void TForm1::SHRButClick() { AnnounceShifted(bitvane::Register::Reg1, panel_->SHRButClick()); }
void TForm1::RolButClick() { AnnounceShifted(bitvane::Register::Reg1, panel_->RolButClick()); }
void TForm1::RorButClick() { AnnounceShifted(bitvane::Register::Reg1, panel_->RorButClick()); }
void TForm1::Shl2ButClick() { AnnounceShifted(bitvane::Register::Reg2, panel_->Shl2ButClick()); }
void TForm1::Shr2ButClick() { AnnounceShifted(bitvane::Register::Reg2, panel_->Shr2ButClick()); }
void TForm1::Rol2ButClick() { AnnounceShifted(bitvane::Register::Reg2, panel_->Rol2ButClick()); }
void TForm1::Ror2ButClick() { AnnounceShifted(bitvane::Register::Reg2, panel_->Ror2ButClick()); }

// Reads the texts from the fields themselves, so it has to be called after the panel has updated
// them.
TForm1::ShownTexts TForm1::Shown(bitvane::Register reg) const {
  const bitvane::PanelFields fields = Fields();
  const auto text = [&fields](bitvane::FieldId id) {
    // The array holds the fields by another pointer type; the downcast holds because Fields()
    // stores FieldEdit objects in it and nothing else.
    return static_cast<const FieldEdit*>(fields[static_cast<std::size_t>(id)])->text();
  };
  const bitvane::RegisterFields f = bitvane::FieldsOf(reg);
  // The order must follow the members of ShownTexts: bin, dec, hex. All three are strings, so a
  // mix-up would compile and be heard only in the announcement.
  return {text(f.bin), text(f.dec), text(f.hex)};
}

// Finds the focused widget among the fields and looks its register up by index. Focus in DecFRes
// gives Res, which SpeakFocusedRegister() speaks as such, whereas the shift keys treat it like Reg
// 1.
bitvane::Register TForm1::FocusedRegister() const {
  const bitvane::PanelFields fields = Fields();
  // The window's own focus widget, which Qt keeps even while another window is active. It may be
  // null, and then matches no field.
  const QWidget* focus = focusWidget();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (static_cast<const FieldEdit*>(fields[i]) == focus)
      return bitvane::SpecOf(static_cast<bitvane::FieldId>(i)).reg;
  }
  return bitvane::Register::Reg1;
}

// A combined result is the same value in Reg Res and, with the check box
// ticked, in Reg 1: one phrase names both.
void TForm1::AnnounceCombined(bool written) {
  // After a refused operation there is no new value to report. The second test spares the texts
  // being gathered when nobody would hear them.
  if (!written || !Announcer::Listening()) return;
  AnnounceWritten(
      CheckReg->isChecked() ? QStringLiteral("Reg Res and Reg 1") : RowName(bitvane::Register::Res),
      bitvane::Register::Res);
}

// The value is in the shifted register alone, so that one is both named and read.
void TForm1::AnnounceShifted(bitvane::Register reg, bool written) {
  if (!written || !Announcer::Listening()) return;
  AnnounceWritten(RowName(reg), reg);
}

// `registers` is only the wording, `reg` the row whose fields are read. If Reg 1 held 6 and is
// shifted left, its fields show 12 and C, and the phrase is "Reg 1 = 12, hex C". The binary text
// is left to SpeakFocusedRegister().
void TForm1::AnnounceWritten(const QString& registers, bitvane::Register reg) {
  const ShownTexts shown = Shown(reg);
  Announcer::Say(*this, phrases::Written(registers, shown.dec, shown.hex));
}

// A focused check box is spoken by the screen reader itself; its key leaves
// the focus elsewhere, where nothing would be said.
void TForm1::AnnounceCheckReg(bool checked) {
  // Without the focus test, a press of Space on the check box would be spoken twice, by the screen
  // reader and from here.
  if (CheckReg->hasFocus() || !Announcer::Listening()) return;
  Announcer::Say(*this, phrases::CheckBox(CheckReg->text(), checked));
}

// Unlike the announcements after an operation, this speaks on request and adds the binary digits,
// so a user can check a register without moving the focus through its three fields.
void TForm1::SpeakFocusedRegister() {
  if (!Announcer::Listening()) return;
  const bitvane::Register reg = FocusedRegister();
  const ShownTexts shown = Shown(reg);
  Announcer::Say(*this, phrases::Register(RowName(reg), shown.dec, shown.hex, shown.bin));
}
