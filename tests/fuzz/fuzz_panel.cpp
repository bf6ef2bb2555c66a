// SPDX-License-Identifier: MIT
// Bytes read as a sequence of user actions on the nine fields, the thirteen
// buttons and the check box, checked after every action against the model.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "support/PanelHarness.h"

namespace {

using namespace bitvane;
using namespace bitvane::testing;

// Bounds the work one input can cause; bytes left after this many actions are ignored.
constexpr int kMaxActions = 4000;

// Kind and field are drawn for every action, then only what the kind needs. Changing the order or
// the ranges gives saved inputs a different meaning. Both range ends are inclusive, hence the - 1
// on the counts.
Action NextAction(FuzzedDataProvider& in) {
  Action a;
  a.kind = static_cast<ActionKind>(in.ConsumeIntegralInRange<int>(0, 6));
  a.field = static_cast<FieldId>(in.ConsumeIntegralInRange<int>(0, static_cast<int>(kFieldCount) - 1));
  switch (a.kind) {
    case ActionKind::Type: a.key = in.ConsumeIntegral<char>(); break;
    case ActionKind::Select:
      // Start and length can both run past a 32-digit text, so selections beyond its end are tried
      // too.
      a.start = in.ConsumeIntegralInRange<std::size_t>(0, 40);
      a.length = in.ConsumeIntegralInRange<std::size_t>(0, 120);
      break;
    case ActionKind::Paste: a.text = in.ConsumeRandomLengthString(120); break;
    case ActionKind::Press:
      a.button = static_cast<Button>(in.ConsumeIntegralInRange<int>(0, static_cast<int>(kButtonCount) - 1));
      break;
    default: break;
  }
  return a;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  PanelHarness harness;
  std::deque<std::string> recent;
  // If the bytes run out inside an action, the provider returns the lowest value of each range, so
  // the last action is still complete.
  for (int i = 0; i < kMaxActions && in.remaining_bytes() > 0; ++i) {
    const Action action = NextAction(in);
    // Recorded before the step runs, so the failing action is the last one printed.
    recent.push_back(Describe(action));
    if (recent.size() > 30) recent.pop_front();
    const std::string fault = harness.Step(action);
    if (fault.empty()) continue;
    std::fprintf(stderr, "%s\nafter action %d; the last actions:\n", fault.c_str(), i);
    for (const std::string& step : recent) std::fprintf(stderr, "  %s\n", step.c_str());
    std::abort();
  }
  return 0;
}
