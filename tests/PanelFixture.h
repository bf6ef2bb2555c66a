// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>
#include <vector>

#include "MemoryEditField.h"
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
  Panel()
      : fields_{MemoryEditField(kFieldTable[0]), MemoryEditField(kFieldTable[1]),
                MemoryEditField(kFieldTable[2]), MemoryEditField(kFieldTable[3]),
                MemoryEditField(kFieldTable[4]), MemoryEditField(kFieldTable[5]),
                MemoryEditField(kFieldTable[6]), MemoryEditField(kFieldTable[7]),
                MemoryEditField(kFieldTable[8])},
        panel_(Pointers(fields_), sinks_, sinks_) {}

  MemoryEditField& operator[](FieldId id) { return fields_[static_cast<std::size_t>(id)]; }
  RegisterPanel& panel() { return panel_; }
  RecordingSinks& sinks() { return sinks_; }

  // Selects the field's whole text and types over it, as a user does.
  void TypeOver(FieldId id, std::string_view keys) {
    (*this)[id].SelectAll();
    (*this)[id].Type(keys);
  }
  // Sets the texts of a register's BIN, DEC and HEX fields through panel writes.
  void Show(Register reg, std::string_view bin, std::string_view dec, std::string_view hex) {
    const RegisterFields f = FieldsOf(reg);
    (*this)[f.bin].Write(bin);
    (*this)[f.dec].Write(dec);
    (*this)[f.hex].Write(hex);
  }
  std::array<std::string, 3> Texts(Register reg) {
    const RegisterFields f = FieldsOf(reg);
    return {(*this)[f.bin].Text(), (*this)[f.dec].Text(), (*this)[f.hex].Text()};
  }

 private:
  static PanelFields Pointers(std::array<MemoryEditField, kFieldCount>& fields) {
    PanelFields pointers{};
    for (std::size_t i = 0; i < kFieldCount; ++i) pointers[i] = &fields[i];
    return pointers;
  }

  std::array<MemoryEditField, kFieldCount> fields_;
  RecordingSinks sinks_;
  RegisterPanel panel_;
};

using Texts = std::array<std::string, 3>;

}  // namespace bitvane::testing
