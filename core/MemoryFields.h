// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "MemoryEditField.h"
#include "RegisterPanel.h"

namespace bitvane {

// The nine fields of the field table as in-memory fields, all "0", ready to
// be wired to a panel as the window wires its line edits.
class MemoryFields {
 public:
  MemoryFields() : fields_(Make(std::make_index_sequence<kFieldCount>{})) {}

  MemoryEditField& operator[](FieldId id) noexcept { return fields_[static_cast<std::size_t>(id)]; }

  PanelFields Pointers() noexcept {
    PanelFields pointers{};
    for (std::size_t i = 0; i < kFieldCount; ++i) pointers[i] = &fields_[i];
    return pointers;
  }

 private:
  template <std::size_t... I>
  static std::array<MemoryEditField, kFieldCount> Make(std::index_sequence<I...> /*indices*/) {
    return {MemoryEditField(kFieldTable[I])...};
  }

  std::array<MemoryEditField, kFieldCount> fields_;
};

}  // namespace bitvane
