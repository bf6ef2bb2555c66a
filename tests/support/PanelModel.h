// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "FieldTable.h"

namespace bitvane::testing {

// The thirteen buttons.
enum class Button : std::uint8_t { Add, Sub, Or, And, Xor, Shl, Shr, Rol, Ror, Shl2, Shr2, Rol2, Ror2 };
inline constexpr std::size_t kButtonCount = 13;

// What the user sees, predicted from the calculator's rules alone: nine
// texts with their carets, the check box, and the dialogs each action shows.
// A register's value is whatever its last accepted edit or operation gave;
// the model knows nothing of the panel's marker or re-entry.
class PanelModel {
 public:
  PanelModel();

  void Type(FieldId id, char key);
  void PressDelete(FieldId id);
  void Paste(FieldId id, std::string_view clip);
  std::string Cut(FieldId id);
  void Select(FieldId id, std::size_t start, std::size_t length);
  void Press(Button button, bool checkReg);

  // What the panel reads a field's text as: nullopt where the parser refuses it.
  static std::optional<std::uint32_t> ValueOf(Base base, std::string_view text);

  const std::string& Text(FieldId id) const { return At(id).text; }
  // Caret, selection start and selection length.
  std::array<std::size_t, 3> Cursor(FieldId id) const {
    const Field& f = At(id);
    return {f.caret, f.selStart, f.selLength};
  }
  // The fields of a register whose texts were refused since it was last
  // brought into step; all its other fields agree.
  const std::set<FieldId>& Refused(Register reg) const { return refused_[static_cast<std::size_t>(reg)]; }

  std::vector<std::string> messages;  // simple message dialogs, in order
  std::vector<std::string> errors;    // error dialogs, in order

 private:
  struct Field {
    std::string text = "0";
    std::size_t caret = 1, selStart = 1, selLength = 0;
  };

  Field& At(FieldId id) { return fields_[static_cast<std::size_t>(id)]; }
  const Field& At(FieldId id) const { return fields_[static_cast<std::size_t>(id)]; }

  void Replace(FieldId id, std::string_view insert);
  void Commit(FieldId id, std::string text, std::size_t caret);
  void UserEdited(FieldId id);
  void Show(Register reg, std::uint32_t value);
  void SetText(FieldId id, std::string text);

  std::array<Field, kFieldCount> fields_{};
  std::array<std::set<FieldId>, 3> refused_{};
};

}  // namespace bitvane::testing
