// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QRect>
#include <QString>

// What a line edit offers assistive technology beyond what any line edit
// shows: edits that come from outside the keyboard, and where each of its
// characters is drawn. FieldAccessible reads and edits a field through its
// QLineEdit and this, and answers for every widget that implements it
// (Q_INTERFACES(OutsideEditable) beside Q_OBJECT).
class OutsideEditable {
 public:
  // `text` pasted over the characters [start, end), as the field's own
  // rules take a paste. Returns whether the edit was made; offsets outside
  // the text and read-only fields change nothing.
  virtual bool EditFromOutside(int start, int end, const QString& text) = 0;
  // Where the character at `offset` is drawn, in screen coordinates; an
  // empty rectangle outside the text.
  virtual QRect CharacterRect(int offset) const = 0;

 protected:
  ~OutsideEditable() = default;
};

Q_DECLARE_INTERFACE(OutsideEditable, "net.bitvane.Bitvane.OutsideEditable")
