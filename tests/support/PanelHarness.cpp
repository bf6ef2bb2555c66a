// SPDX-License-Identifier: MIT
#include "PanelHarness.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <sstream>

#include "ReferenceNumberText.h"

namespace bitvane::testing {
namespace {

// Runs each user action on the panel with its in-memory fields and on a PanelModel, and reports
// trouble as text, or an empty text when the two agree. Step clears the dialog lists of both
// sides, Apply hands the action to the panel side first and the model second, and Compare then
// sets texts, cursors and dialogs side by side. The check box is just the bool checkReg_, which
// goes to both sides with a button press. The Quoted helpers and Describe make texts and actions
// readable in those reports.
std::string Quoted(std::string_view text) {
  std::ostringstream out;
  out << '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes outside printable ASCII are written as two hex digits, so a Cyrillic or control byte
    // stays visible: 0xD0 gives \xD0. Without the cast to unsigned char, such a byte could be
    // negative and index kHex out of range.
    if (byte < 32 || byte >= 127 || c == '"' || c == '\\') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out << "\\x" << kHex[byte >> 4U] << kHex[byte & 15U];
    } else {
      out << c;
    }
  }
  out << '"';
  return out.str();
}

std::string Quoted(const std::vector<std::string>& texts) {
  std::string list = "[";
  // A size of 1 means that only the opening bracket is there, so the first text gets no comma.
  for (const std::string& text : texts) list += (list.size() > 1 ? ", " : "") + Quoted(text);
  return list + "]";
}

// Indexed by the numeric value of Button, so the names must keep the order of that enum: Shl2 is 9
// and finds "SHL2".
constexpr std::string_view kButtonNames[kButtonCount] = {"ADD", "SUB", "OR",   "AND",  "XOR",  "SHL", "SHR",
                                                         "ROL", "ROR", "SHL2", "SHR2", "ROL2", "ROR2"};

}  // namespace

std::string Describe(const Action& action) {
  const std::string field(SpecOf(action.field).name);
  switch (action.kind) {
    case ActionKind::Type: return "type " + Quoted(std::string(1, action.key)) + " in " + field;
    case ActionKind::Delete: return "Delete in " + field;
    case ActionKind::Select:
      return "select " + std::to_string(action.start) + "+" + std::to_string(action.length) + " in " + field;
    case ActionKind::Paste: return "paste " + Quoted(action.text) + " in " + field;
    case ActionKind::Cut: return "cut in " + field;
    case ActionKind::Press:
      return "press " + std::string(kButtonNames[static_cast<std::size_t>(action.button)]);
    case ActionKind::ToggleCheck: return "toggle CheckReg";
  }
  return "?";
}

// probe_ is built from panel_, which works because the class declares panel_ first; members are
// initialised in order of declaration.
PanelHarness::PanelHarness() : probe_(panel_.panel()) {
  for (const FieldSpec& spec : kFieldTable) panel_[spec.id].Connect(spec.id, probe_);
}

std::string PanelHarness::Step(const Action& action) {
  panel_.sinks().messages.clear();
  panel_.sinks().errors.clear();
  model_.messages.clear();
  model_.errors.clear();
  // Only the maximum starts afresh, so MaxDepth() speaks of the latest step. The depth itself is
  // left alone because it must have come back to 0 on its own.
  probe_.maxDepth = 0;

  std::string clip;
  std::string modelClip;
  try {
    Apply(action, clip, modelClip);
  } catch (const std::exception& error) {
    return "an exception escaped: " + std::string(error.what());
  } catch (...) {
    return "an exception escaped";
  }
  if (probe_.depth != 0) return "change notifications left unbalanced";
  if (probe_.maxDepth > kDepthLimit)
    return "change notifications nested " + std::to_string(probe_.maxDepth) + " deep";
  // Both strings stay empty for every action but Cut, so this can differ only after a cut.
  if (clip != modelClip) return "cut gave " + Quoted(clip) + ", expected " + Quoted(modelClip);
  return Compare();
}

// The panel side acts first. If it throws, the model has not had the action, and later steps would
// compare two different histories.
void PanelHarness::Apply(const Action& action, std::string& clip, std::string& modelClip) {
  MemoryEditField& field = panel_[action.field];
  switch (action.kind) {
    case ActionKind::Type:
      field.Type(action.key);
      model_.Type(action.field, action.key);
      break;
    case ActionKind::Delete:
      field.PressDelete();
      model_.PressDelete(action.field);
      break;
    case ActionKind::Select:
      field.Select(action.start, action.length);
      model_.Select(action.field, action.start, action.length);
      break;
    case ActionKind::Paste:
      field.Paste(action.text);
      model_.Paste(action.field, action.text);
      break;
    case ActionKind::Cut:
      clip = field.Cut();
      modelClip = model_.Cut(action.field);
      break;
    case ActionKind::Press:
      Press(action.button);
      model_.Press(action.button, checkReg_);
      break;
    // Neither side is told of the toggle; both learn the new state with the next press.
    case ActionKind::ToggleCheck: checkReg_ = !checkReg_; break;
  }
}

void PanelHarness::Press(Button button) {
  RegisterPanel& p = panel_.panel();
  switch (button) {
    case Button::Add: p.AddButClick(checkReg_); return;
    case Button::Sub: p.SubButClick(checkReg_); return;
    case Button::Or: p.OrButClick(checkReg_); return;
    case Button::And: p.AndButClick(checkReg_); return;
    case Button::Xor: p.XorButClick(checkReg_); return;
    case Button::Shl: p.SHLButClick(); return;
    case Button::Shr: p.SHRButClick(); return;
    case Button::Rol: p.RolButClick(); return;
    case Button::Ror: p.RorButClick(); return;
    case Button::Shl2: p.Shl2ButClick(); return;
    case Button::Shr2: p.Shr2ButClick(); return;
    case Button::Rol2: p.Rol2ButClick(); return;
    case Button::Ror2: p.Ror2ButClick(); return;
  }
}

std::string PanelHarness::Compare() {
  std::ostringstream out;
  Panel& panel = panel_;
  for (const FieldSpec& spec : kFieldTable) {
    const MemoryEditField& field = panel[spec.id];
    if (field.Text() != model_.Text(spec.id))
      out << spec.name << " shows " << Quoted(field.Text()) << ", expected " << Quoted(model_.Text(spec.id))
          << "; ";
    // The order caret, start, length must match that of PanelModel::Cursor, since the arrays are
    // compared element by element.
    const std::array<std::size_t, 3> cursor{field.Caret(), field.SelectionStart(), field.SelectionLength()};
    if (cursor != model_.Cursor(spec.id)) out << spec.name << " has its caret or selection elsewhere; ";
  }
  if (panel.sinks().messages != model_.messages)
    out << "messages " << Quoted(panel.sinks().messages) << ", expected " << Quoted(model_.messages) << "; ";
  if (panel.sinks().errors != model_.errors)
    out << "errors " << Quoted(panel.sinks().errors) << ", expected " << Quoted(model_.errors) << "; ";

  // Whatever the model says, the fields a register did not refuse agree.
  for (const Register reg : {Register::Reg1, Register::Reg2, Register::Res}) {
    const RegisterFields f = FieldsOf(reg);
    std::optional<std::uint32_t> common;
    for (const FieldId id : {f.bin, f.dec, f.hex}) {
      // A refused text is allowed to disagree, so it neither sets nor breaks the common value.
      if (model_.Refused(reg).contains(id)) continue;
      // Parses what the panel shows, not what the model expects: "1010", "10" and "A" all give 10
      // and pass, while "11" in the DEC field would be reported.
      const std::optional<std::uint32_t> value = PanelModel::ValueOf(SpecOf(id).base, panel[id].Text());
      if (!value || (common && *common != *value)) {
        out << SpecOf(id).name << " is out of step with its register; ";
        break;
      }
      common = value;
    }
  }
  return out.str();
}

}  // namespace bitvane::testing
