// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

#include "DepthProbe.h"
#include "PanelFixture.h"
#include "PanelModel.h"

namespace bitvane::testing {

enum class ActionKind : std::uint8_t { Type, Delete, Select, Paste, Cut, Press, ToggleCheck };

// One thing a user does to the window.
struct Action {
  ActionKind kind = ActionKind::Type;
  FieldId field = FieldId::BinF;
  char key = 0;
  std::size_t start = 0, length = 0;  // Select
  std::string text;                   // Paste
  Button button = Button::Add;
};

std::string Describe(const Action& action);

// Drives the nine in-memory fields and the panel and, beside them, the model;
// after each action says where the two part ways, or what the panel did that
// it never may: let an exception out, nest its change handling too deep, or
// show a register whose fields disagree beyond the texts it refused.
class PanelHarness {
 public:
  static constexpr int kDepthLimit = 8;

  PanelHarness();
  PanelHarness(const PanelHarness&) = delete;
  PanelHarness& operator=(const PanelHarness&) = delete;

  // Applies the action to both; returns an empty text when all is well.
  std::string Step(const Action& action);

  int MaxDepth() const noexcept { return probe_.maxDepth; }
  const PanelModel& Model() const noexcept { return model_; }

 private:
  void Apply(const Action& action, std::string& clip, std::string& modelClip);
  std::string Compare();
  void Press(Button button);

  Panel panel_;
  DepthProbe probe_;
  PanelModel model_;
  bool checkReg_ = false;
};

}  // namespace bitvane::testing
