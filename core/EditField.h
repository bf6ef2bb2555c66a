// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "FieldTable.h"

namespace bitvane {

// The character code a field's key filter sees for the Backspace key, as in
// ASCII: the one control character that every filter keeps.
inline constexpr char kBackspace = 8;

// Who changed a field's text: the user (typing, deleting, pasting, cutting,
// undoing, ...) or the panel through EditField::Write.
enum class EditOrigin { User, Panel };

// What a field reports to the panel that owns it.
class FieldListener {
 public:
  // Sees every character before the field inserts it; returns the character
  // to insert, or 0 to drop it.
  virtual char KeyPress(FieldId field, char key) noexcept = 0;
  // Called synchronously for every change of the field's text.
  virtual void FieldChanged(FieldId field, EditOrigin origin) noexcept = 0;

 protected:
  ~FieldListener() = default;
};

// What the panel needs of an edit field, and nothing more.
class EditField {
 public:
  EditField() = default;
  EditField(const EditField&) = delete;
  EditField& operator=(const EditField&) = delete;
  virtual ~EditField() = default;

  virtual std::string Text() const = 0;
  // Whether the text is empty, without the copy that Text() makes.
  virtual bool Empty() const { return Text().empty(); }
  // A set-if-different write: an unchanged text raises nothing; a change
  // reports FieldChanged(Panel) before Write returns.
  virtual void Write(std::string_view text) = 0;

  void Connect(FieldId id, FieldListener& listener) noexcept {
    id_ = id;
    listener_ = &listener;
  }
  FieldId Id() const noexcept { return id_; }

 protected:
  char FilterKey(char key) const noexcept { return listener_ ? listener_->KeyPress(id_, key) : key; }
  void NotifyChanged(EditOrigin origin) const noexcept {
    if (listener_) listener_->FieldChanged(id_, origin);
  }

 private:
  FieldId id_ = FieldId::BinF;
  FieldListener* listener_ = nullptr;
};

}  // namespace bitvane
