// SPDX-License-Identifier: MIT
#include "MemoryEditField.h"

#include <algorithm>
#include <utility>

namespace bitvane {
namespace {

// Works out each edit on a copy of the text and hands it to Commit, which moves the caret, stores
// the text and sends a user notice; Write stores its text directly and sends a panel notice. Typed
// keys pass the filter first, while pasting and deleting go around it. A listener may write to
// this same field during a notice, so text, caret and selection are settled before either notice
// goes out.
char ToUpperAscii(char c) noexcept { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

MemoryEditField::MemoryEditField(const FieldSpec& spec, std::string_view text)
    : text_(text),
      maxLength_(static_cast<std::size_t>(spec.maxLength)),
      upperCase_(spec.upperCase),
      readOnly_(spec.readOnly),
      caret_(text_.size()),
      selStart_(caret_) {}

void MemoryEditField::Write(std::string_view text) {
  // Equal text ends here without a notice, which stops the chain when a listener's writes lead
  // back to this field.
  if (text == text_) return;
  text_ = text;
  caret_ = text_.size();
  selStart_ = caret_;
  selLength_ = 0;
  NotifyChanged(EditOrigin::Panel);
}

void MemoryEditField::Select(std::size_t start, std::size_t length) noexcept {
  selStart_ = std::min(start, text_.size());
  selLength_ = std::min(length, text_.size() - selStart_);
  caret_ = selStart_ + selLength_;
}

void MemoryEditField::Type(char key) {
  key = FilterKey(key);
  // Read-only is tested after the filter, so a key in a result field still sets the panel's
  // marker.
  if (key == 0 || readOnly_) return;
  if (key != kBackspace) {
    ReplaceSelection(std::string_view(&key, 1));
    return;
  }
  if (selLength_ > 0) {
    ReplaceSelection({});
  } else if (caret_ > 0) {
    std::string text = text_;
    text.erase(caret_ - 1, 1);
    Commit(std::move(text), caret_ - 1);
  }
}

void MemoryEditField::Type(std::string_view keys) {
  for (const char key : keys) Type(key);
}

void MemoryEditField::PressDelete() {
  if (readOnly_) return;
  if (selLength_ > 0) {
    ReplaceSelection({});
  } else if (caret_ < text_.size()) {
    std::string text = text_;
    text.erase(caret_, 1);
    Commit(std::move(text), caret_);
  }
}

void MemoryEditField::Paste(std::string_view clip) {
  if (readOnly_) return;
  ReplaceSelection(clip);
}

std::string MemoryEditField::Cut() {
  std::string clip = Copy();
  if (!readOnly_ && selLength_ > 0) ReplaceSelection({});
  return clip;
}

std::string MemoryEditField::Copy() const { return text_.substr(selStart_, selLength_); }

// Inserts over the selection what fits into the maximum length; a line edit
// refuses a typed character when nothing fits.
void MemoryEditField::ReplaceSelection(std::string_view insert) {
  const std::size_t kept = text_.size() - selLength_;
  // Write does not apply the maximum length, so kept can exceed it; the comparison keeps the
  // unsigned subtraction from wrapping.
  const std::size_t room = maxLength_ > kept ? maxLength_ - kept : 0;
  std::string piece(insert.substr(0, room));
  // An empty insert is a deletion and goes on; a full field without a selection stops here.
  if (!insert.empty() && piece.empty()) return;
  if (upperCase_) std::transform(piece.begin(), piece.end(), piece.begin(), ToUpperAscii);
  std::string text = text_;
  text.replace(selStart_, selLength_, piece);
  Commit(std::move(text), selStart_ + piece.size());
}

void MemoryEditField::Commit(std::string text, std::size_t caret) {
  selStart_ = caret;
  selLength_ = 0;
  caret_ = caret;
  // Typing 0 over a selected "0" moves the caret but sends no notice.
  if (text == text_) return;
  text_ = std::move(text);
  NotifyChanged(EditOrigin::User);
}

}  // namespace bitvane
