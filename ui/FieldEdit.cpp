// SPDX-License-Identifier: MIT
#include "FieldEdit.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QValidator>
#include <algorithm>

#include "Dialogs.h"
#include "EditGate.h"

namespace {

using bitvane::kBackspace;
constexpr char kEnter = 13;
constexpr char kEscape = 27;
// What a character outside ASCII becomes: no key filter keeps it.
constexpr char kForeign = 127;

char EightBitOf(QChar c) {
  const char16_t u = c.unicode();
  if (u >= 32 && u < 127) return static_cast<char>(u);
  return kForeign;
}

// Shows and stores ASCII letters in upper case, for typing and pasting alike.
class UpperCaseValidator final : public QValidator {
  Q_OBJECT

 public:
  using QValidator::QValidator;

  State validate(QString& input, int& /*pos*/) const override {
    for (QChar& c : input) {
      if (c >= u'a' && c <= u'z') c = QChar(static_cast<char16_t>(c.unicode() - u'a' + u'A'));
    }
    return Acceptable;
  }
};

}  // namespace

FieldEdit::FieldEdit(const bitvane::FieldSpec& spec, QWidget* parent) : QLineEdit(parent) {
  setObjectName(QString::fromUtf8(spec.name.data(), static_cast<qsizetype>(spec.name.size())));
  setMaxLength(spec.maxLength);
  setReadOnly(spec.readOnly);
  if (spec.upperCase) setValidator(new UpperCaseValidator(this));
  setAcceptDrops(false);
  setLayoutDirection(Qt::RightToLeft);
  setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
  setText(QStringLiteral("0"));
  connect(this, &QLineEdit::textChanged, this, &FieldEdit::OnTextChanged);
}

std::string FieldEdit::Text() const { return text().toStdString(); }

void FieldEdit::Write(std::string_view text) {
  const QString next = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  if (next == this->text()) return;
  const bool outer = writing_;
  writing_ = true;
  setText(next);
  writing_ = outer;
}

void FieldEdit::OnTextChanged() {
  NotifyChanged(writing_ ? bitvane::EditOrigin::Panel : bitvane::EditOrigin::User);
}

std::optional<char> FieldEdit::CharacterOf(const QKeyEvent& event) {
  const Qt::KeyboardModifiers mods = event.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier);
  const bool ctrl = mods.testFlag(Qt::ControlModifier);
  const bool alt = mods.testFlag(Qt::AltModifier);
  const int key = event.key();

  if (ctrl && !alt) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<char>(key - Qt::Key_A + 1);
    if (key == Qt::Key_Backspace) return kForeign;
    return std::nullopt;  // Ctrl+Insert, Ctrl+arrows, Ctrl+Delete, ...
  }
  if (alt && !ctrl) return std::nullopt;  // menu and window keys deliver no character
  switch (key) {
    case Qt::Key_Backspace: return kBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kEnter;
    case Qt::Key_Escape: return kEscape;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete: return std::nullopt;
    default: break;
  }
  const QString text = event.text();
  if (text.isEmpty() || !text.at(0).isPrint()) return std::nullopt;
  return EightBitOf(text.at(0));
}

void FieldEdit::keyPressEvent(QKeyEvent* event) {
  const std::optional<char> c = CharacterOf(*event);
  if (!c) {
    // Alt with a character key is for the window (mnemonics), never text.
    const bool altOnly = (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) == Qt::AltModifier;
    if (altOnly && !event->text().isEmpty()) {
      event->ignore();
      return;
    }
    QLineEdit::keyPressEvent(event);
    return;
  }
  const char kept = FilterKey(*c);
  event->accept();
  if (kept == 0 || isReadOnly()) return;
  if (kept == kBackspace) {
    backspace();
    return;
  }
  // The filters only keep or drop, so a kept character is the event's own.
  QLineEdit::keyPressEvent(event);
}

bool FieldEdit::EditFromOutside(int start, int end, const QString& text) {
  const QString current = this->text();
  if (isReadOnly() || start < 0 || end < start || end > current.size()) return false;
  // What the paste would leave: the text cut to the room left, as the line
  // edit cuts it, and upper-cased by the validator.
  QString candidate = current;
  candidate.remove(start, end - start);
  QString pasted = text.left(std::max<qsizetype>(0, maxLength() - candidate.size()));
  if (const QValidator* upperCase = validator()) {
    int pos = 0;
    upperCase->validate(pasted, pos);
  }
  candidate.insert(start, pasted);

  const bitvane::EditVerdict verdict = bitvane::JudgeEdit(bitvane::SpecOf(Id()), candidate.toStdString());
  switch (verdict.kind) {
    case bitvane::EditVerdict::Kind::Refuse: ReportRefusal(verdict.text); return false;
    case bitvane::EditVerdict::Kind::Keep: setSelection(start, end - start); break;
    case bitvane::EditVerdict::Kind::Convert:
      selectAll();
      pasted = QString::fromStdString(verdict.text);
      break;
  }
  insert(pasted);
  return true;
}

// Shown from the event loop, after the request that was refused has been
// answered.
void FieldEdit::ReportRefusal(const std::string& message) {
  if (!refusals_) return;
  QTimer::singleShot(0, this, [sink = refusals_, message] {
    try {
      sink->ShowError(message);
    } catch (...) {  // a failing dialog must not take the event loop down
    }
  });
}

// Where the line edit paints it: the text flush right in the contents,
// within the margin the line edit keeps on either side of its text.
QRect FieldEdit::CharacterRect(int offset) const {
  const QString shown = text();
  if (offset < 0 || offset >= shown.size()) return {};
  constexpr int kTextMargin = 2;
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  const QRect contents =
      style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
  const QFontMetrics metrics = fontMetrics();
  const int textLeft = contents.right() - kTextMargin - metrics.horizontalAdvance(shown);
  const int x = textLeft + metrics.horizontalAdvance(shown.left(offset));
  const int y = contents.y() + (contents.height() - metrics.height() + 1) / 2;
  return {mapToGlobal(QPoint(x, y)), QSize(metrics.horizontalAdvance(shown.at(offset)), metrics.height())};
}

// Text committed by an input method is typed character by character.
void FieldEdit::inputMethodEvent(QInputMethodEvent* event) {
  const QString commit = event->commitString();
  if (commit.isEmpty()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QString kept;
  for (const QChar c : commit) {
    if (FilterKey(EightBitOf(c)) != 0) kept.append(c);
  }
  if (isReadOnly()) kept.clear();
  QInputMethodEvent filtered(event->preeditString(), event->attributes());
  filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&filtered);
  event->setAccepted(filtered.isAccepted());
}

// Typing replaces the whole text after Tab, Shift+Tab or the window's
// activation; a click only places the caret.
void FieldEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason) selectAll();
}

#include "FieldEdit.moc"
