// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>
#include <optional>
#include <string>
#include <string_view>

#include "EditField.h"
#include "FieldTable.h"
#include "OutsideEditable.h"

namespace bitvane {
class ErrorSink;
}

class QFocusEvent;
class QInputMethodEvent;
class QKeyEvent;

// A line edit that is also one of the panel's edit fields. Every key that
// delivers a character passes the panel's key filter as the 8-bit character
// the field would receive before the line edit inserts it; keys that deliver
// no character (Delete, the cursor keys, Shift+Insert, Ctrl+Insert,
// Shift+Delete) and the context menu work as in any line edit. Writes made by
// the panel report EditOrigin::Panel, every other change EditOrigin::User.
//
// Assistive technology reads and edits it through FieldAccessible, once
// FieldAccessible::Install() has run: before the first field is made, as
// TForm1 does, since Qt keeps the first interface made for a widget.
class FieldEdit final : public QLineEdit, public bitvane::EditField, public OutsideEditable {
  Q_OBJECT
  Q_INTERFACES(OutsideEditable)

 public:
  FieldEdit(const bitvane::FieldSpec& spec, QWidget* parent);

  std::string Text() const override;
  bool Empty() const override { return text().isEmpty(); }
  void Write(std::string_view text) override;

  // The character a key event delivers to an edit field, if any: printable
  // ASCII as is, Backspace 8, Enter 13, Escape 27, Ctrl+A..Ctrl+Z 1..26, and
  // a code no key filter keeps for any other character.
  static std::optional<char> CharacterOf(const QKeyEvent& event);

  // An edit that comes from outside the keyboard (an assistive technology's
  // request): `text` pasted over the characters [start, end), through the
  // line edit's own paste, so that the panel converts from this field. What
  // the key filter would not let in is converted or refused (JudgeEdit); a
  // refusal changes nothing and its message goes to the refusal sink once
  // the caller has returned to the event loop, so that no request waits for
  // the dialog. Offsets outside the text and read-only fields change
  // nothing. Returns whether the edit was made.
  bool EditFromOutside(int start, int end, const QString& text) override;
  void SetRefusalSink(bitvane::ErrorSink* sink) { refusals_ = sink; }

  // Where the character at `offset` is drawn, in screen coordinates; an
  // empty rectangle outside the text.
  QRect CharacterRect(int offset) const override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void OnTextChanged();

  void ReportRefusal(const std::string& message);

  bool writing_ = false;
  bitvane::ErrorSink* refusals_ = nullptr;
};
