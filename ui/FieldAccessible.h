// SPDX-License-Identifier: MIT
#pragma once

#include <QAccessibleWidget>
#include <QString>

class OutsideEditable;
class QLineEdit;

// A register field as assistive technology sees it: what Qt's line edit
// shows (role, name, description, value, states, caret, selection, text
// changes), with every text question answered here at once, whatever the
// offset, and every edit sent through the field's own gate
// (OutsideEditable::EditFromOutside).
//
// A field's value holds no spaces and no line breaks, so its word, sentence,
// line and paragraph are the whole value, also at the caret after the last
// character; outside the text the answer is an empty range at the nearer end.
// Offset -2 means the caret and -1 the end of the text. The whole text is one
// run without attributes. Setters given offsets outside the text change
// nothing. The read-only result fields offer no editable text, and an edit
// that reaches them anyway changes nothing.
//
// Made only when assistive technology asks for a field: for every line edit
// that implements OutsideEditable, once Install() has put the factory in
// place, which costs nothing until then. Qt keeps the first interface made
// for a widget, and a field asks for its own while it is set up when
// assistive technology listens: Install() runs before the first field is
// made.
class FieldAccessible final : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
 public:
  FieldAccessible(QLineEdit* field, OutsideEditable& edits);
  static void Install();

  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text t, const QString& text) override;
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType t) override;

  // QAccessibleTextInterface
  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                           int* endOffset) const override;
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                          int* endOffset) const override;
  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                       int* endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

  // QAccessibleEditableTextInterface: each edit is the paste of its text at
  // its place, or the deletion of its range.
  void deleteText(int startOffset, int endOffset) override;
  void insertText(int offset, const QString& text) override;
  void replaceText(int startOffset, int endOffset, const QString& text) override;

 private:
  QLineEdit* Field() const;
  // The offset a question means: -2 the caret, -1 the end of the text.
  int Resolve(int offset) const;
  bool InText(int offset) const { return offset >= 0 && offset <= characterCount(); }
  // The answer "nothing there": an empty range at the end of the text nearer
  // to `offset`.
  QString Nothing(int offset, int* startOffset, int* endOffset) const;
  QString Range(int start, int end, int* startOffset, int* endOffset) const;

  OutsideEditable& edits_;
};
