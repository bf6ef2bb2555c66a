// SPDX-License-Identifier: MIT
#pragma once

#include <QLineEdit>
#include <optional>
#include <string>
#include <string_view>

#include "EditField.h"
#include "FieldTable.h"

class QFocusEvent;
class QInputMethodEvent;
class QKeyEvent;

// A line edit that is also one of the panel's edit fields. Every key that
// delivers a character passes the panel's key filter as the 8-bit character
// the field would receive before the line edit inserts it; keys that deliver
// no character (Delete, the cursor keys, Shift+Insert, Ctrl+Insert,
// Shift+Delete) and the context menu work as in any line edit. Writes made by
// the panel report EditOrigin::Panel, every other change EditOrigin::User.
class FieldEdit final : public QLineEdit, public bitvane::EditField {
  Q_OBJECT

 public:
  FieldEdit(const bitvane::FieldSpec& spec, QWidget* parent);

  std::string Text() const override;
  bool Empty() const override { return text().isEmpty(); }
  void Write(std::string_view text) override;

  // The character a key event delivers to an edit field, if any: printable
  // ASCII as is, Backspace 8, Enter 13, Escape 27, Ctrl+A..Ctrl+Z 1..26, and
  // a code no key filter keeps for any other character.
  static std::optional<char> CharacterOf(const QKeyEvent& event);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void OnTextChanged();

  bool writing_ = false;
};
