// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "FieldTable.h"

namespace bitvane {

// What an edit that does not come from the keyboard (an assistive
// technology's request) may leave in a field, judged on the text the edit
// would leave there, as pasted (cut to the field's length, upper case
// applied). A text of characters the field's key filter keeps stays as it
// is; any other is read by the rule that reads a pasted text of that base and
// replaced by the value's own text; a text that rule cannot read, or a
// decimal value out of range, is refused with the conversion error's message.
struct EditVerdict {
  enum class Kind { Keep, Convert, Refuse };
  Kind kind;
  // Keep: the candidate; Convert: the field's new text; Refuse: the message.
  std::string text;
};

EditVerdict JudgeEdit(const FieldSpec& spec, std::string_view candidate);

}  // namespace bitvane
