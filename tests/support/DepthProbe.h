// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>

#include "RegisterPanel.h"

namespace bitvane::testing {

// Sits between the fields and the panel (connect each field to it instead of
// the panel) and measures how deep the fields' change notifications nest.
struct DepthProbe final : FieldListener {
  explicit DepthProbe(RegisterPanel& p) : panel(p) {}
  char KeyPress(FieldId field, char key) noexcept override { return panel.KeyPress(field, key); }
  void FieldChanged(FieldId field, EditOrigin origin) noexcept override {
    maxDepth = std::max(maxDepth, ++depth);
    panel.FieldChanged(field, origin);
    --depth;
  }

  RegisterPanel& panel;
  int depth = 0;
  int maxDepth = 0;
};

}  // namespace bitvane::testing
