// SPDX-License-Identifier: MIT
// A long random walk of user actions over the nine fields and thirteen
// buttons, checked after every action against an independent model.
// BITVANE_MODEL_SEED picks the walk (a failure prints the seed to reproduce
// it); BITVANE_MODEL_ACTIONS lengthens or shortens it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <random>
#include <string>

#include "support/PanelHarness.h"

namespace bitvane::testing {
namespace {

// Draws actions from one seeded generator and hands each to a harness whose step returns an empty
// string while panel and model agree. A session replaces the harness after at most 2,000 actions,
// but the generator runs on across sessions, so an action depends on every draw before it. The
// first disagreement ends the test with the latest actions printed. Totals kept over all sessions
// are checked at the end, to show that the walk reached the cases it is meant to cover.
constexpr std::uint64_t kDefaultSeed = 20240531;
constexpr std::size_t kDefaultActions = 120'000;
// With the default length this gives 120,000 / 2,000 = 60 sessions.
constexpr std::size_t kActionsPerSession = 2'000;

// An unset or empty variable gives the fallback. Base 0 lets the text choose its own base: "16"
// and "0x10" both give 16, while "010" is octal and gives 8.
std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return fallback;
  return std::strtoull(value, nullptr, 0);
}

// A user who mostly does sensible things and sometimes anything at all.
class RandomUser {
 public:
  explicit RandomUser(std::uint64_t seed) : rng_(seed) {}

  // The thresholds are cumulative percentages: 36 type, 8 delete, 18 select, 12 paste, 5 cut, 18
  // press and 3 toggle. The field comes first because keys and clips depend on its base. Adding,
  // dropping or reordering a draw changes the walk that every seed stands for.
  Action Next() {
    Action a;
    a.field = PickField();
    const int roll = Below(100);
    if (roll < 36) {
      a.kind = ActionKind::Type;
      a.key = PickKey(SpecOf(a.field).base);
    } else if (roll < 44) {
      a.kind = ActionKind::Delete;
    } else if (roll < 62) {
      a.kind = ActionKind::Select;
      // Half the selections ask for 100 characters from the start, three in ten take a random
      // range that may lie past the text, and two in ten only place the caret.
      const int how = Below(10);
      a.start = how < 5 ? 0 : static_cast<std::size_t>(Below(14));
      a.length = how < 5 ? 100 : how < 8 ? static_cast<std::size_t>(Below(14)) : 0;
    } else if (roll < 74) {
      a.kind = ActionKind::Paste;
      a.text = PickClip(SpecOf(a.field).base);
    } else if (roll < 79) {
      a.kind = ActionKind::Cut;
    } else if (roll < 97) {
      a.kind = ActionKind::Press;
      a.button = static_cast<Button>(Below(static_cast<int>(kButtonCount)));
    } else {
      a.kind = ActionKind::ToggleCheck;
    }
    return a;
  }

 private:
  // Gives 0 to n - 1, so n must be at least 1.
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  // Three of the four branches stay near the edges of the range: 0 to 19, 0xFFFFFFEC to
  // 0xFFFFFFFF, and 0x7FFFFFF6 to 0x80000009 around bit 31. The last covers all 32-bit values
  // evenly.
  std::uint32_t AnyValue() {
    switch (Below(4)) {
      case 0: return static_cast<std::uint32_t>(Below(20));
      case 1: return 0xFFFFFFFFU - static_cast<std::uint32_t>(Below(20));
      case 2: return 0x80000000U + static_cast<std::uint32_t>(Below(20)) - 10U;
      default: return std::uniform_int_distribution<std::uint32_t>()(rng_);
    }
  }

  // Relies on the enum order: 0 to 5 are the editable fields, 6 to 8 the result fields.
  FieldId PickField() {
    // The result fields are read-only; they get fewer visits.
    return static_cast<FieldId>(Below(10) < 8 ? Below(6) : 6 + Below(3));
  }

  char PickKey(Base base) {
    const int roll = Below(20);
    if (roll < 3) return 8;  // Backspace
    if (roll < 6) return static_cast<char>(Below(256));
    const std::string_view digits = base == Base::Bin   ? "01"
                                    : base == Base::Dec ? "0123456789"
                                                        : "0123456789ABCDEFabcdef";
    return digits[static_cast<std::size_t>(Below(static_cast<int>(digits.size())))];
  }

  // Three clips in ten come from the fixed list, four are a value written in the field's base, and
  // three are junk.
  std::string PickClip(Base base) {
    static const std::string_view kHostile[] = {
        "-1",         "$FF",        "0x10",       " 7",         "7 ",          "\t",          "",
        "+5",         "-",          "$",          "0x",         "- 7",         "--1",         "+-1",
        "4294967295", "4294967296", "2147483647", "2147483648", "-2147483648", "-2147483649", "FFFFFFFF",
        "100000000",  "x1F",        "X1f",        "$$1",        "0X7fffffff",  "-$1",         "-$FFFFFFFF",
        "00000001",   "0000000000", "\xD0\x96",   "1\xD0\x96",  "1",           "1 1",         "  ",
        "0x0",
    };
    const int roll = Below(10);
    if (roll < 3) return std::string(kHostile[Below(static_cast<int>(std::size(kHostile)))]);
    if (roll < 7) {
      const std::uint32_t v = AnyValue();
      std::string text = base == Base::Bin ? Dec2Bin(v) : base == Base::Dec ? FormatDecimal(v) : Dec2Hex(v);
      // A quarter of the values get zero to three leading zeros, which lengthen the text but keep
      // its value.
      if (Below(4) == 0) text.insert(0, static_cast<std::size_t>(Below(4)), '0');
      if (base == Base::Hex && Below(2) == 0)
        for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'F' ? c + 32 : c);
      return text;
    }
    // Roll 7 gives up to 99 decimal digits; rolls 8 and 9 give up to 11 arbitrary bytes, zero
    // bytes included. Either may be empty.
    std::string junk(static_cast<std::size_t>(Below(roll == 7 ? 100 : 12)), '\0');
    for (char& c : junk) c = roll == 7 ? static_cast<char>('0' + Below(10)) : static_cast<char>(Below(256));
    return junk;
  }

  // The standard fixes this engine's sequence but not how the distributions use it, so a seed may
  // give another walk with another standard library.
  std::mt19937_64 rng_;
};

TEST(ModelRandom, EveryActionAgreesWithTheModel) {
  const std::uint64_t seed = FromEnvironment("BITVANE_MODEL_SEED", kDefaultSeed);
  const std::size_t actions = FromEnvironment("BITVANE_MODEL_ACTIONS", kDefaultActions);
  RandomUser user(seed);
  std::size_t messages = 0;
  std::size_t errors = 0;
  int deepest = 0;

  for (std::size_t done = 0; done < actions;) {
    PanelHarness harness;
    std::deque<std::string> recent;
    for (std::size_t i = 0; i < kActionsPerSession && done < actions; ++i, ++done) {
      const Action action = user.Next();
      // Recorded before the step runs, so the failing action is the last one in the trail.
      recent.push_back(Describe(action));
      if (recent.size() > 25) recent.pop_front();
      const std::string fault = harness.Step(action);
      if (!fault.empty()) {
        std::string trail;
        for (const std::string& step : recent) trail += "\n  " + step;
        FAIL() << fault << "\nafter action " << i << " of a session, action " << done
               << " of the walk; BITVANE_MODEL_SEED=" << seed << " reproduces it. The last actions:" << trail;
      }
      messages += harness.Model().messages.size();
      errors += harness.Model().errors.size();
      deepest = std::max(deepest, harness.MaxDepth());
    }
  }
  // The walk is only worth something if it reaches the refusals and the
  // nested resets; a generator that drifted away from them would pass idly.
  EXPECT_GT(messages, 0U) << "no ADD or SUB refusal was reached";
  EXPECT_GT(errors, 0U) << "no conversion error was reached";
  EXPECT_GE(deepest, 3) << "no emptied field's nested reset was reached";
  std::printf("seed %llu: %zu actions, %zu refusals, %zu conversion errors, deepest nesting %d\n",
              static_cast<unsigned long long>(seed), actions, messages, errors, deepest);
}

}  // namespace
}  // namespace bitvane::testing
