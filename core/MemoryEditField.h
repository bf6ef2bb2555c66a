// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "EditField.h"

namespace bitvane {

// An edit field without a window that types like a line edit: a caret and a
// selection, characters that pass the key filter before insertion, a maximum
// length for typing and pasting, upper case, read-only, Backspace, Delete,
// paste and cut. Positions count bytes.
class MemoryEditField final : public EditField {
 public:
  explicit MemoryEditField(const FieldSpec& spec, std::string_view text = "0");

  std::string Text() const override { return text_; }
  bool Empty() const override { return text_.empty(); }
  void Write(std::string_view text) override;

  // Typing: the character goes through the key filter first (Backspace is 8).
  void Type(char key);
  void Type(std::string_view keys);
  // Keys that deliver no character, and the clipboard commands.
  void PressDelete();
  void Paste(std::string_view clip);
  std::string Cut();
  std::string Copy() const;

  void SelectAll() noexcept { Select(0, text_.size()); }
  void Select(std::size_t start, std::size_t length) noexcept;
  void SetCaret(std::size_t position) noexcept { Select(position, 0); }
  std::size_t Caret() const noexcept { return caret_; }
  std::size_t SelectionStart() const noexcept { return selStart_; }
  std::size_t SelectionLength() const noexcept { return selLength_; }

  bool ReadOnly() const noexcept { return readOnly_; }
  std::size_t MaxLength() const noexcept { return maxLength_; }

 private:
  void ReplaceSelection(std::string_view insert);
  void Commit(std::string text, std::size_t caret);

  std::string text_;
  std::size_t maxLength_;
  bool upperCase_;
  bool readOnly_;
  std::size_t caret_ = 0;
  std::size_t selStart_ = 0;
  std::size_t selLength_ = 0;
};

}  // namespace bitvane
