// SPDX-License-Identifier: MIT
// A key typed into the real window's HexF, on the offscreen platform: the Qt
// key event, FieldEdit's filter, the line edit's insertion, UpdateField and
// the rewrites of DecF and BinF through their line edits.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <array>
#include <memory>
#include <string_view>

#include "Dialogs.h"
#include "FieldEdit.h"
#include "Unit1.h"

namespace {

struct NullSinks final : bitvane::MessageSink, bitvane::ErrorSink {
  void ShowMessage(std::string_view /*text*/) override {}
  void ShowError(std::string_view /*text*/) override {}
};

// The window, shown and focused on HexF, as at start-up.
struct Window {
  Window() : form(sinks, sinks) {
    form.show();
    form.activateWindow();
    form.HexF->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
  }
  NullSinks sinks;
  TForm1 form;
};

struct Key {
  Qt::Key key;
  const char* text;
};
constexpr std::array<Key, 2> kKeys{{{Qt::Key_F, "F"}, {Qt::Key_E, "E"}}};

bool Reg1Shows(const TForm1& form, const Key& key) {
  return form.HexF->text() == QLatin1String(key.text) &&
         form.DecF->text() == (key.key == Qt::Key_F ? QLatin1String("15") : QLatin1String("14")) &&
         form.BinF->text() == (key.key == Qt::Key_F ? QLatin1String("1111") : QLatin1String("1110"));
}

// Two keys alternate over HexF's selected text, so that every delivery
// rewrites all three fields of Reg 1.
template <typename Deliver>
void TypeIntoHexF(benchmark::State& state, Deliver deliver) {
  Window window;
  FieldEdit* hex = window.form.HexF;
  std::size_t i = 0;
  for ([[maybe_unused]] auto _ : state) {
    const Key& key = kKeys[i ^= 1U];
    hex->selectAll();
    deliver(hex, key);
  }
  if (!Reg1Shows(window.form, kKeys[i])) state.SkipWithError("Reg 1 was not rewritten");
}

void SendKeyPress(FieldEdit* hex, const Key& key) {
  QKeyEvent press(QEvent::KeyPress, key.key, Qt::NoModifier, QString::fromLatin1(key.text));
  QCoreApplication::sendEvent(hex, &press);
}

// The key press sent straight to HexF.
void BM_WidgetKeyPressHexF(benchmark::State& state) { TypeIntoHexF(state, SendKeyPress); }
BENCHMARK(BM_WidgetKeyPressHexF);

// The same through QTest::keyClick: press and release, as a spontaneous event.
void BM_WidgetKeyClickHexF(benchmark::State& state) {
  TypeIntoHexF(state, [](FieldEdit* hex, const Key& key) { QTest::keyClick(hex, key.key); });
}
BENCHMARK(BM_WidgetKeyClickHexF);

// The key press and then the repaint it causes, as the event loop would run it.
void BM_WidgetKeyPressHexFPainted(benchmark::State& state) {
  TypeIntoHexF(state, [](FieldEdit* hex, const Key& key) {
    SendKeyPress(hex, key);
    QCoreApplication::processEvents();
  });
}
BENCHMARK(BM_WidgetKeyPressHexFPainted);

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
