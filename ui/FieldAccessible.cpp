// SPDX-License-Identifier: MIT
#include "FieldAccessible.h"

#include <QAccessible>
#include <QLineEdit>

#include "OutsideEditable.h"

namespace {

// Qt asks with each class name of the object in turn, its own first: a field
// answers to its own.
QAccessibleInterface* FieldInterface(const QString& className, QObject* object) {
  if (!object || className != QLatin1String(object->metaObject()->className())) return nullptr;
  auto* field = qobject_cast<QLineEdit*>(object);
  // This cast finds the interface through the meta-object, so the field's class has to list
  // OutsideEditable in Q_INTERFACES.
  auto* edits = qobject_cast<OutsideEditable*>(object);
  // A plain QLineEdit yields null, which leaves it to Qt's other factories. Qt takes ownership of
  // the interface returned.
  return field && edits ? new FieldAccessible(field, *edits) : nullptr;
}

}  // namespace

// FieldInterface passes one object under two types, so edits_ stays valid just as long as the
// widget does.
FieldAccessible::FieldAccessible(QLineEdit* field, OutsideEditable& edits)
    : QAccessibleWidget(field, QAccessible::EditableText), edits_(edits) {}

void FieldAccessible::Install() {
  // The static's initialiser runs once, so repeated calls do not register the factory again.
  static const bool installed = [] {
    QAccessible::installFactory(FieldInterface);
    return true;
  }();
  Q_UNUSED(installed);
}

// The cast holds because the constructor accepts nothing but a QLineEdit as the widget.
QLineEdit* FieldAccessible::Field() const { return static_cast<QLineEdit*>(widget()); }

QString FieldAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return Field()->text();
  return QAccessibleWidget::text(t);
}

// Setting the value is setting the text contents: a paste over the whole text.
void FieldAccessible::setText(QAccessible::Text t, const QString& text) {
  if (t != QAccessible::Value) {
    QAccessibleWidget::setText(t, text);
    return;
  }
  // The result is dropped: after a refusal the old value stays, and telling the user is left to
  // the field.
  edits_.EditFromOutside(0, characterCount(), text);
}

QAccessible::State FieldAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  if (Field()->isReadOnly())
    state.readOnly = true;
  else
    state.editable = true;
  state.selectableText = true;
  return state;
}

// The caller turns the void pointer back into the interface it asked for. With several bases their
// addresses differ, so each cast must name that exact base.
void* FieldAccessible::interface_cast(QAccessible::InterfaceType t) {
  if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  if (t == QAccessible::EditableTextInterface)
    return Field()->isReadOnly() ? nullptr : static_cast<QAccessibleEditableTextInterface*>(this);
  return QAccessibleWidget::interface_cast(t);
}

void FieldAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = -1;
  // A line edit has at most one selection, so index 0 is the one that can exist; otherwise both
  // offsets stay -1.
  if (selectionIndex != 0 || !Field()->hasSelectedText()) return;
  *startOffset = Field()->selectionStart();
  *endOffset = Field()->selectionEnd();
}

int FieldAccessible::selectionCount() const { return Field()->hasSelectedText() ? 1 : 0; }

// With room for one selection, adding one replaces the current one.
void FieldAccessible::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

void FieldAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex == 0) Field()->deselect();
}

void FieldAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0 || !InText(startOffset) || !InText(endOffset)) return;
  // The line edit takes a start and a length. A reversed range gives a negative length: offsets 5
  // and 2 become start 5, length -3, which selects characters 2 to 4 and leaves the caret at 2.
  Field()->setSelection(startOffset, endOffset - startOffset);
}

int FieldAccessible::cursorPosition() const { return Field()->cursorPosition(); }

void FieldAccessible::setCursorPosition(int position) {
  if (InText(position)) Field()->setCursorPosition(position);
}

QString FieldAccessible::text(int startOffset, int endOffset) const {
  // The special offsets -1 and -2 are not resolved here, so they give an empty string.
  if (!InText(startOffset) || !InText(endOffset) || endOffset < startOffset) return {};
  return Field()->text().mid(startOffset, endOffset - startOffset);
}

// Other negative offsets pass through unchanged, so callers still have to check the range.
int FieldAccessible::Resolve(int offset) const {
  if (offset == -2) return cursorPosition();
  if (offset == -1) return characterCount();
  return offset;
}

// Any positive offset counts as the end, even one inside the text, so callers pass 0 or the length
// to choose an end.
QString FieldAccessible::Nothing(int offset, int* startOffset, int* endOffset) const {
  *startOffset = *endOffset = offset <= 0 ? 0 : characterCount();
  return {};
}

QString FieldAccessible::Range(int start, int end, int* startOffset, int* endOffset) const {
  *startOffset = start;
  *endOffset = end;
  return Field()->text().mid(start, end - start);
}

QString FieldAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                      int* startOffset, int* endOffset) const {
  offset = Resolve(offset);
  const int length = characterCount();
  if (offset < 0 || offset > length || length == 0) return Nothing(offset, startOffset, endOffset);
  // This comes before the test for the end so that the caret after the last character still gets
  // the whole value. In "1010", offset 4 gives 0 to 4 for a line but an empty range at 4 for a
  // character.
  if (boundaryType != QAccessible::CharBoundary) return Range(0, length, startOffset, endOffset);
  if (offset == length) return Nothing(offset, startOffset, endOffset);
  return Range(offset, offset + 1, startOffset, endOffset);
}

// Nothing comes before or after the whole value.
QString FieldAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                          int* startOffset, int* endOffset) const {
  offset = Resolve(offset);
  if (offset > characterCount()) return Nothing(offset, startOffset, endOffset);
  // Negative offsets end here too. For characters, the end of the text is a valid place to ask
  // from: in "101", offset 3 gives the range 2 to 3.
  if (boundaryType != QAccessible::CharBoundary || offset <= 0) return Nothing(0, startOffset, endOffset);
  return Range(offset - 1, offset, startOffset, endOffset);
}

QString FieldAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
  offset = Resolve(offset);
  const int length = characterCount();
  if (offset < 0) return Nothing(offset, startOffset, endOffset);
  // The last character has no successor: with length 4, offset 2 gives the range 3 to 4, while
  // offset 3 gives an empty range at 4.
  if (boundaryType != QAccessible::CharBoundary || offset + 1 >= length)
    return Nothing(length, startOffset, endOffset);
  return Range(offset + 1, offset + 2, startOffset, endOffset);
}

int FieldAccessible::characterCount() const { return static_cast<int>(Field()->text().size()); }

QRect FieldAccessible::characterRect(int offset) const { return edits_.CharacterRect(offset); }

int FieldAccessible::offsetAtPoint(const QPoint& point) const {
  const QPoint local = Field()->mapFromGlobal(point);
  // Inside the field the answer is the nearest caret place, which may equal the character count;
  // -1 means the point is outside the widget.
  return Field()->rect().contains(local) ? Field()->cursorPositionAt(local) : -1;
}

void FieldAccessible::scrollToSubstring(int startIndex, int endIndex) {
  if (!InText(startIndex) || !InText(endIndex)) return;
  // Moving the caret is what scrolls the line edit. The start comes last so that it is in view
  // even when the range is wider than the field; the caret stays there and any selection is lost.
  Field()->setCursorPosition(endIndex);
  Field()->setCursorPosition(startIndex);
}

QString FieldAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
  offset = Resolve(offset);
  const int length = characterCount();
  // Unlike a caret place, an attribute run needs a character, so the end of the text, and with it
  // -1, gets the empty range.
  if (offset < 0 || offset >= length) return Nothing(offset, startOffset, endOffset);
  *startOffset = 0;
  *endOffset = length;
  return {};
}

void FieldAccessible::deleteText(int startOffset, int endOffset) {
  // Offsets go on unresolved here and in the two edits below; the field turns down negative ones,
  // so -1 does not mean the end.
  edits_.EditFromOutside(startOffset, endOffset, QString());
}

void FieldAccessible::insertText(int offset, const QString& text) {
  edits_.EditFromOutside(offset, offset, text);
}

void FieldAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
  edits_.EditFromOutside(startOffset, endOffset, text);
}
