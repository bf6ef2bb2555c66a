// SPDX-License-Identifier: MIT
// The calculator's per-keystroke and per-click work without a window: the
// converters, the integer parser, a key typed into HexF through its filter,
// UpdateField with its field writes, and a two-operand operation.
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "MemoryFields.h"
#include "NumberText.h"
#include "RegisterPanel.h"

// Every heap allocation is counted, so that a benchmark can report how many
// one iteration makes.
namespace {
std::atomic<long long> allocations{0};
}  // namespace

// The replacements pair malloc with free, which GCC cannot see through.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t /*size*/) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

using namespace bitvane;

// Reports the heap allocations per iteration made inside the timed loop.
class AllocationCounter {
 public:
  explicit AllocationCounter(benchmark::State& state) : state_(state), start_(allocations.load()) {}
  ~AllocationCounter() {
    const auto made = static_cast<double>(allocations.load() - start_);
    state_.counters["allocs"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
  }
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

 private:
  benchmark::State& state_;
  long long start_;
};

struct NullSinks final : MessageSink, ErrorSink {
  void ShowMessage(std::string_view /*text*/) override {}
  void ShowError(std::string_view /*text*/) override {}
};

// Nine in-memory fields, all "0", wired to a panel as the window wires them.
class Panel {
 public:
  Panel() : panel_(fields_.Pointers(), sinks_, sinks_) {}

  MemoryEditField& operator[](FieldId id) { return fields_[id]; }
  RegisterPanel& panel() { return panel_; }

 private:
  MemoryFields fields_;
  NullSinks sinks_;
  RegisterPanel panel_;
};

// Values whose texts are long in every base, and short ones.
constexpr RegisterValue kWide = 0xDEADBEEFU;
constexpr RegisterValue kNarrow = 0xAU;

void BM_Dec2Bin(benchmark::State& state) {
  const auto value = static_cast<RegisterValue>(state.range(0));
  const AllocationCounter counter(state);
  for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(Dec2Bin(value));
}
BENCHMARK(BM_Dec2Bin)->Arg(kNarrow)->Arg(kWide);

void BM_Dec2Hex(benchmark::State& state) {
  const auto value = static_cast<RegisterValue>(state.range(0));
  const AllocationCounter counter(state);
  for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(Dec2Hex(value));
}
BENCHMARK(BM_Dec2Hex)->Arg(kNarrow)->Arg(kWide);

void BM_FormatDecimal(benchmark::State& state) {
  const auto value = static_cast<RegisterValue>(state.range(0));
  const AllocationCounter counter(state);
  for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(FormatDecimal(value));
}
BENCHMARK(BM_FormatDecimal)->Arg(kNarrow)->Arg(kWide);

void BM_Bin2Dec(benchmark::State& state) {
  const std::string text = Dec2Bin(static_cast<RegisterValue>(state.range(0)));
  const AllocationCounter counter(state);
  for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(Bin2Dec(text));
}
BENCHMARK(BM_Bin2Dec)->Arg(kNarrow)->Arg(kWide);

void BM_Hex2Dec(benchmark::State& state) {
  const std::string text = Dec2Hex(static_cast<RegisterValue>(state.range(0)));
  const AllocationCounter counter(state);
  for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(Hex2Dec(text));
}
BENCHMARK(BM_Hex2Dec)->Arg(kNarrow)->Arg(kWide);

void BM_ParseDecimal(benchmark::State& state) {
  const std::string text = FormatDecimal(static_cast<RegisterValue>(state.range(0)));
  const AllocationCounter counter(state);
  for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(ParseDecimal(text));
}
BENCHMARK(BM_ParseDecimal)->Arg(kNarrow)->Arg(kWide);

void BM_ParseInteger(benchmark::State& state) {
  static constexpr std::array<std::string_view, 4> kTexts{"2147483647", "  -2147483648", "0x7FFFFFFF",
                                                          "$DEADBEEF"};
  const std::string_view text = kTexts[static_cast<std::size_t>(state.range(0))];
  const AllocationCounter counter(state);
  for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(ParseInteger(text));
}
BENCHMARK(BM_ParseInteger)->DenseRange(0, 3);

// The parser's refusal: the exception and its message.
void BM_ParseIntegerRefused(benchmark::State& state) {
  const AllocationCounter counter(state);
  for ([[maybe_unused]] auto _ : state) {
    try {
      benchmark::DoNotOptimize(ParseInteger("12G4"));
    } catch (const EConvertError& error) {
      benchmark::DoNotOptimize(error.what());
    }
  }
}
BENCHMARK(BM_ParseIntegerRefused);

// One key typed over HexF's selected text: the key filter, the insertion,
// UpdateField, and the writes of DecF and BinF with their nested change
// notifications. Two keys alternate so that every key changes all three.
void BM_TypeKeyHexF(benchmark::State& state) {
  Panel panel;
  MemoryEditField& hex = panel[FieldId::HexF];
  const std::array<char, 2> keys{'F', 'E'};
  std::size_t i = 0;
  const AllocationCounter counter(state);
  for ([[maybe_unused]] auto _ : state) {
    hex.SelectAll();
    hex.Type(keys[i ^= 1U]);
  }
  if (panel[FieldId::DecF].Text().empty()) state.SkipWithError("DecF was not rewritten");
}
BENCHMARK(BM_TypeKeyHexF);

// The same key appended to a full-width value, so that the rewritten BIN
// text is 32 characters long.
void BM_TypeKeyHexFWide(benchmark::State& state) {
  Panel panel;
  MemoryEditField& hex = panel[FieldId::HexF];
  hex.SelectAll();
  hex.Type("DEADBEE");
  const std::array<char, 2> keys{'F', 'E'};
  std::size_t i = 0;
  const AllocationCounter counter(state);
  for ([[maybe_unused]] auto _ : state) {
    hex.Select(7, 1);
    hex.Type(keys[i ^= 1U]);
  }
}
BENCHMARK(BM_TypeKeyHexFWide);

// A key the filter drops: nothing is inserted or rewritten.
void BM_TypeRefusedKeyHexF(benchmark::State& state) {
  Panel panel;
  MemoryEditField& hex = panel[FieldId::HexF];
  const AllocationCounter counter(state);
  for ([[maybe_unused]] auto _ : state) {
    hex.SelectAll();
    hex.Type('G');
  }
}
BENCHMARK(BM_TypeRefusedKeyHexF);

// UpdateField from a changed HEX text with its two writes. The HEX text is
// written with the marker idle (its nested UpdateField finds nothing to do),
// then the marker is set and UpdateField spreads it.
void BM_UpdateFieldFromHex(benchmark::State& state) {
  Panel panel;
  const std::array<std::string, 2> texts{"DEADBEEF", "CAFEF00D"};
  std::size_t i = 0;
  const AllocationCounter counter(state);
  for ([[maybe_unused]] auto _ : state) {
    panel.panel().SetMarker({Base::None, source_field::kHexF});
    panel[FieldId::HexF].Write(texts[i ^= 1U]);
    panel.panel().SetMarker({Base::Hex, source_field::kHexF});
    panel.panel().UpdateField();
  }
}
BENCHMARK(BM_UpdateFieldFromHex);

// UpdateField with the marker idle, as every nested change notification runs it.
void BM_UpdateFieldIdle(benchmark::State& state) {
  Panel panel;
  panel.panel().SetMarker({Base::None, source_field::kHexF});
  const AllocationCounter counter(state);
  for ([[maybe_unused]] auto _ : state) panel.panel().UpdateField();
}
BENCHMARK(BM_UpdateFieldIdle);

// XOR into Res and, with CheckReg ticked, into Reg 1: Reg 1 alternates
// between two values, so every click rewrites all six fields.
void BM_XorButClickCheckReg(benchmark::State& state) {
  Panel panel;
  panel[FieldId::HexF].SelectAll();
  panel[FieldId::HexF].Type("DEADBEEF");
  panel[FieldId::HexF2].SelectAll();
  panel[FieldId::HexF2].Type("0F0F0F0F");
  const AllocationCounter counter(state);
  for ([[maybe_unused]] auto _ : state) panel.panel().XorButClick(true);
}
BENCHMARK(BM_XorButClickCheckReg);

}  // namespace

BENCHMARK_MAIN();
