// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>
#include <vector>

#include "MemoryFields.h"
#include "RegisterPanel.h"

namespace bitvane::testing {

// Records what the panel reports instead of showing a dialog.
struct RecordingSinks final : MessageSink, ErrorSink {
  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
  void ShowError(std::string_view message) override { errors.emplace_back(message); }
  std::vector<std::string> messages;
  std::vector<std::string> errors;
};

// Nine in-memory fields, all "0", wired to a panel as the window wires them.
class Panel {
 public:
  Panel() : panel_(fields_.Pointers(), sinks_, sinks_) {}

  MemoryEditField& operator[](FieldId id) { return fields_[id]; }
  RegisterPanel& panel() { return panel_; }
  RecordingSinks& sinks() { return sinks_; }

  // Selects the field's whole text and types over it, as a user does.
  void TypeOver(FieldId id, std::string_view keys) {
    (*this)[id].SelectAll();
    (*this)[id].Type(keys);
  }
  std::array<std::string, 3> Texts(Register reg) {
    const RegisterFields f = FieldsOf(reg);
    return {(*this)[f.bin].Text(), (*this)[f.dec].Text(), (*this)[f.hex].Text()};
  }

 private:
  MemoryFields fields_;
  RecordingSinks sinks_;
  RegisterPanel panel_;
};

using Texts = std::array<std::string, 3>;

}  // namespace bitvane::testing
