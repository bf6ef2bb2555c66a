// SPDX-License-Identifier: MIT
// A long random walk of real key events, clipboard commands, undo and redo,
// button clicks and check-box toggles over the real window. After every
// action: each register's fields that hold a readable text agree (a text the
// parser refused is the only one allowed to differ), change notifications
// nest no deeper than 8, the only errors are conversion errors, and every
// button leaves the result that its operands call for. BITVANE_WINDOW_SEED
// picks the walk (a failure prints it), BITVANE_WINDOW_ACTIONS its length.
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <optional>
#include <random>
#include <string_view>

#include "WindowFixture.h"
#include "support/PanelHarness.h"
#include "support/ReferenceNumberText.h"

using namespace bitvane;
using namespace bitvane::testing;

// Each pass of the loop saves the field texts and the error and message counts, draws one action
// from the seeded generator, carries it out and then checks the window against what was saved. The
// fields are connected to a depth probe, which records how deeply their notifications nest. For a
// button, the expected result is computed here from the HEX texts as they stood before the click
// and compared with what the window shows. A failed check ends the walk and prints the seed and
// the latest actions, so later checks can rely on the earlier ones.
class RandomWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void EveryActionKeepsTheRegistersInStep();
};

namespace {

constexpr std::uint64_t kDefaultActions = 20'000;
constexpr int kDepthLimit = PanelHarness::kDepthLimit;

// Pairs a button with its operation and the register it writes. The button is a pointer to member,
// so the table can exist before any window does.
struct ButtonRef {
  QPushButton* TForm1::*button;
  int op;  // 0..4 ADD SUB OR AND XOR; 5..8 SHL SHR ROL ROR
  Register reg;
};

// The draw below uses the literal 13, so a row added here is not picked until that number grows
// too.
const std::array<ButtonRef, 13> kButtons{{
    {&TForm1::AddBut, 0, Register::Res},
    {&TForm1::SubBut, 1, Register::Res},
    {&TForm1::OrBut, 2, Register::Res},
    {&TForm1::AndBut, 3, Register::Res},
    {&TForm1::XorBut, 4, Register::Res},
    {&TForm1::SHLBut, 5, Register::Reg1},
    {&TForm1::SHRBut, 6, Register::Reg1},
    {&TForm1::RolBut, 7, Register::Reg1},
    {&TForm1::RorBut, 8, Register::Reg1},
    {&TForm1::Shl2But, 5, Register::Reg2},
    {&TForm1::Shr2But, 6, Register::Reg2},
    {&TForm1::Rol2But, 7, Register::Reg2},
    {&TForm1::Ror2But, 8, Register::Reg2},
}};

// Expects op 5 to 8; the caller makes sure of that, as any other value would rotate right. For
// 0x80000001 the four give 0x00000002, 0x40000000, 0x00000003 and 0xC0000000.
std::uint32_t Shifted(std::uint32_t v, int op) {
  switch (op) {
    case 5: return v << 1U;
    case 6: return v >> 1U;
    case 7: return (v << 1U) | (v >> 31U);
    default: return (v >> 1U) | (v << 31U);
  }
}

// Pasted texts that typing could hardly produce: signs, prefixes, blanks, a line break, characters
// outside ASCII, both sides of the upper limit, and 50 digits, more than the 32 that a BIN field
// holds.
const char* const kClips[] = {
    "-1", "$FF", "0x10",       " 7",         "7 ",
    "\t", "",    "1\n2",       "Ж",          "1Ж1",
    "ff", "1F",  "4294967295", "4294967296", "101",
    "+5", "- 7", "00000001",   "😀",          "12345678901234567890123456789012345678901234567890",
    "0x", "$"};

}  // namespace

void RandomWindowTest::EveryActionKeepsTheRegistersInStep() {
  Window w;
  // In a window that is not active, setFocus takes effect only once it is activated, so the walk
  // needs an active window from the start.
  QVERIFY(w.activated());
  const char* env = std::getenv("BITVANE_WINDOW_SEED");
  // Base 0 accepts decimal, 0x for hexadecimal and a leading 0 for octal, so "010" means 8. An
  // unset or empty variable gives seed 7.
  const std::uint64_t seed = env != nullptr && *env != '\0' ? std::strtoull(env, nullptr, 0) : 7;
  const char* length = std::getenv("BITVANE_WINDOW_ACTIONS");
  const std::uint64_t actions =
      length != nullptr && *length != '\0' ? std::strtoull(length, nullptr, 0) : kDefaultActions;
  std::mt19937_64 rng(seed);
  // Gives 0 to n - 1 and needs n of at least 1. Each call uses up random numbers, so an added or
  // removed draw changes the rest of the walk for a given seed. The standard leaves the
  // distribution's method open, so a seed repeats its walk only with the same standard library.
  const auto below = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };

  DepthProbe probe(w->Panel());
  std::array<FieldEdit*, kFieldCount> fields{};
  for (const FieldSpec& spec : kFieldTable) {
    // The array is indexed by the field's id and not by its place in the table, so the order of
    // the table does not matter.
    fields[static_cast<std::size_t>(spec.id)] = w.Field(std::string(spec.name).c_str());
    fields[static_cast<std::size_t>(spec.id)]->Connect(spec.id, probe);
  }
  const auto text = [&fields](FieldId id) { return fields[static_cast<std::size_t>(id)]->Text(); };
  const auto texts = [&]() {
    std::array<std::string, kFieldCount> all;
    for (const FieldSpec& spec : kFieldTable) all[static_cast<std::size_t>(spec.id)] = text(spec.id);
    return all;
  };

  static constexpr Qt::Key kKeys[] = {Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home,   Qt::Key_End,
                                      Qt::Key_Left,      Qt::Key_Right,  Qt::Key_Return, Qt::Key_Escape};
  std::deque<QString> recent;
  for (std::uint64_t i = 0; i < actions; ++i) {
    const auto id = static_cast<FieldId>(below(static_cast<int>(kFieldCount)));
    FieldEdit* field = fields[static_cast<std::size_t>(id)];
    // Must be taken before the action, since a button may overwrite the very fields its operands
    // come from.
    const auto before = texts();
    const std::size_t errorsBefore = w.sinks().errors.size();
    const std::size_t messagesBefore = w.sinks().messages.size();
    std::optional<ButtonRef> pressed;
    QString what;
    // Reset for each action, so that the limit applies to one action and a failure points to the
    // right one.
    probe.maxDepth = 0;

    // Shares out of 100: 45 typing and keys, 15 pastes, 6 cuts, 6 undo or redo, 24 buttons, 4
    // toggles.
    const int roll = below(100);
    if (roll < 45) {
      field->setFocus(below(2) == 0 ? Qt::OtherFocusReason : Qt::MouseFocusReason);
      const int kind = below(10);
      if (kind < 5) {
        const std::string_view digits = SpecOf(id).base == Base::Bin   ? "01"
                                        : SpecOf(id).base == Base::Dec ? "0123456789"
                                                                       : "0123456789abcdefABCDEF";
        // Four in five typed characters are digits of the field's base, so that values build up.
        // The fifth is any printable ASCII character, 32 to 126, which the filter may have to
        // drop.
        const char c = kind < 4 ? digits[static_cast<std::size_t>(below(static_cast<int>(digits.size())))]
                                : static_cast<char>(32 + below(95));
        QTest::keyClicks(field, QString(QChar(c)));
        what = QStringLiteral("type '%1' in %2").arg(QChar(c)).arg(field->objectName());
      } else {
        const Qt::Key key = kKeys[below(static_cast<int>(std::size(kKeys)))];
        // Shift turns the movement keys into selections and Delete into a cut, so later keys also
        // meet selected text.
        const Qt::KeyboardModifiers mods = below(3) == 0 ? Qt::ShiftModifier : Qt::NoModifier;
        QTest::keyClick(field, key, mods);
        what = QStringLiteral("key %1 (mods %2) in %3").arg(key).arg(mods.toInt()).arg(field->objectName());
      }
    } else if (roll < 60) {
      const QString clip = QString::fromUtf8(kClips[below(static_cast<int>(std::size(kClips)))]);
      QGuiApplication::clipboard()->setText(clip);
      field->setFocus(Qt::OtherFocusReason);
      // The + 1 allows a start at the very end and keeps the range valid for an empty field. The
      // other half of the pastes use whatever caret or selection the field has.
      if (below(2) == 0) field->setSelection(below(static_cast<int>(field->text().size()) + 1), below(12));
      QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
      what = QStringLiteral("paste '%1' in %2").arg(clip, field->objectName());
    } else if (roll < 66) {
      field->setFocus(Qt::MouseFocusReason);
      field->setSelection(below(static_cast<int>(field->text().size()) + 1), below(12));
      QTest::keyClick(field, Qt::Key_Delete, Qt::ShiftModifier);
      what = QStringLiteral("cut in %1").arg(field->objectName());
    } else if (roll < 72) {
      // The context menu's Undo and Redo reach the field without a key.
      if (below(2) == 0) {
        field->undo();
        what = QStringLiteral("undo in %1").arg(field->objectName());
      } else {
        field->redo();
        what = QStringLiteral("redo in %1").arg(field->objectName());
      }
    } else if (roll < 96) {
      pressed = kButtons[static_cast<std::size_t>(below(13))];
      // The built-in ->* does not go through an overloaded operator->, so the window object is
      // dereferenced first.
      QPushButton* button = (*w).*(pressed->button);
      button->click();
      what = QStringLiteral("click %1").arg(button->objectName());
    } else {
      w->CheckReg->toggle();
      what = QStringLiteral("toggle CheckReg");
    }
    recent.push_back(what);
    if (recent.size() > 20) recent.pop_front();
    const auto context = [&]() {
      QString trail = QStringLiteral("seed %1, action %2; the last actions:").arg(seed).arg(i);
      for (const QString& step : recent) trail += QStringLiteral("\n  ") + step;
      return trail.toStdString();
    };

    // A depth of 0 means that every notification begun by the action has also ended.
    QVERIFY2(probe.depth == 0 && probe.maxDepth <= kDepthLimit, context().c_str());
    for (std::size_t e = errorsBefore; e < w.sinks().errors.size(); ++e) {
      const std::string& error = w.sinks().errors[e];
      static constexpr std::string_view kTail = "' is not a valid integer value";
      // The length is checked first, as the subtraction in substr would wrap around for an error
      // shorter than the tail.
      QVERIFY2(error.size() > kTail.size() && error.front() == '\'' &&
                   std::string_view(error).substr(error.size() - kTail.size()) == kTail,
               (error + "\n" + context()).c_str());
    }
    for (const Register reg : {Register::Reg1, Register::Reg2, Register::Res}) {
      const RegisterFields f = FieldsOf(reg);
      std::optional<std::uint32_t> common;
      for (const FieldId fid : {f.bin, f.dec, f.hex}) {
        const std::optional<std::uint32_t> v = PanelModel::ValueOf(SpecOf(fid).base, text(fid));
        // A refused text has no value and is skipped. With XYZ in HEX and 1 in DEC and BIN, only
        // the last two are compared; a register with fewer than two readable fields passes.
        if (!v) continue;
        QVERIFY2(!common || *common == *v,
                 (std::string(SpecOf(fid).name) + " is out of step with its register\n" + context()).c_str());
        common = v;
      }
    }

    if (!pressed) {
      QVERIFY2(w.sinks().messages.size() == messagesBefore, context().c_str());
      continue;
    }
    // A button: its operands as they stood, its result or its refusal.
    const auto a = reference::Hex2Dec(before[static_cast<std::size_t>(FieldId::HexF)]);
    const auto b = reference::Hex2Dec(before[static_cast<std::size_t>(FieldId::HexF2)]);
    const auto operand = pressed->reg == Register::Reg2 ? b : a;
    std::optional<std::uint32_t> result;
    bool refused = false;
    // A shift or rotation needs only its own register, so an unreadable text in the other one must
    // not stop it.
    if (pressed->op >= 5) {
      if (operand) result = Shifted(*operand, pressed->op);
    } else if (a && b) {
      // Added in 64 bits so that the carry shows: 0xFFFFFFFF + 1 gives 0x100000000 and is refused,
      // where 32 bits would give 0. A subtraction is refused when it would go below zero.
      const std::uint64_t sum = std::uint64_t{*a} + *b;
      switch (pressed->op) {
        case 0: refused = sum > 0xFFFFFFFFULL, result = static_cast<std::uint32_t>(sum); break;
        case 1: refused = *b > *a, result = *a - *b; break;
        case 2: result = *a | *b; break;
        case 3: result = *a & *b; break;
        default: result = *a ^ *b; break;
      }
    }
    // Two ways to end without a result, both leaving every text as it was: a refusal gives one
    // message and no error, an unreadable operand one error and no message, even if both operands
    // are unreadable.
    if (!result || refused) {
      QVERIFY2(texts() == before, context().c_str());
      QVERIFY2(w.sinks().messages.size() == messagesBefore + (refused ? 1 : 0), context().c_str());
      QVERIFY2(w.sinks().errors.size() == errorsBefore + (refused ? 0 : 1), context().c_str());
      continue;
    }
    // With the box checked, the result of a two-operand button goes to Reg 1 as well, and Reg 1
    // then becomes the first operand of the next one.
    const std::vector<Register> written = pressed->reg != Register::Res ? std::vector<Register>{pressed->reg}
                                          : w->CheckReg->isChecked()
                                              ? std::vector<Register>{Register::Reg1, Register::Res}
                                              : std::vector<Register>{Register::Res};
    for (const Register reg : written) {
      const RegisterFields f = FieldsOf(reg);
      // Compares the texts and not just the values, so a stray leading zero or lower-case digit
      // fails too.
      QVERIFY2(text(f.hex) == reference::Dec2Hex(*result) &&
                   text(f.dec) == reference::FormatDecimal(*result) &&
                   text(f.bin) == reference::Dec2Bin(*result),
               context().c_str());
    }
    // Registers the button does not write must keep their exact texts, unreadable ones included.
    for (const Register reg : {Register::Reg1, Register::Reg2, Register::Res}) {
      if (std::find(written.begin(), written.end(), reg) != written.end()) continue;
      const RegisterFields f = FieldsOf(reg);
      for (const FieldId fid : {f.bin, f.dec, f.hex})
        QVERIFY2(text(fid) == before[static_cast<std::size_t>(fid)], context().c_str());
    }
  }
}

QTEST_MAIN(RandomWindowTest)
#include "RandomWindowTest.moc"
