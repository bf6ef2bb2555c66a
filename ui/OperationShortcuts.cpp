// SPDX-License-Identifier: MIT
#include "OperationShortcuts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcutEvent>

#include "Unit1.h"

QString OperationShortcuts::Spoken(QKeyCombination key) {
  QString text = QKeySequence(key).toString(QKeySequence::PortableText);
  switch (key.key()) {
    case Qt::Key_Comma: return text + QStringLiteral(" (comma)");
    case Qt::Key_Period: return text + QStringLiteral(" (full stop)");
    default: return text;
  }
}

OperationShortcuts::OperationShortcuts(TForm1& form) : QObject(&form), form_(form) {
  Bind({kAdd, form.AddBut, nullptr, false});
  Bind({kSub, form.SubBut, nullptr, false});
  Bind({kOr, form.OrBut, nullptr, false});
  Bind({kAnd, form.AndBut, nullptr, false});
  Bind({kXor, form.XorBut, nullptr, false});
  Bind({kResultIntoReg1, form.CheckReg, nullptr, false});
  Bind({kShiftLeft, form.SHLBut, form.Shl2But, true});
  Bind({kShiftRight, form.SHRBut, form.Shr2But, true});
  Bind({kRotateLeft, form.RolBut, form.Rol2But, true});
  Bind({kRotateRight, form.RorBut, form.Ror2But, true});
}

void OperationShortcuts::Bind(const Binding& binding) {
  bindings_.push_back(binding);
  for (QAbstractButton* control : {binding.control, binding.reg2Control}) {
    if (!control) continue;
    control->setShortcut(QKeySequence(binding.key));
    control->installEventFilter(this);
  }
}

const OperationShortcuts::Binding* OperationShortcuts::BindingOf(const QObject* control) const {
  for (const Binding& binding : bindings_) {
    if (binding.control == control || binding.reg2Control == control) return &binding;
  }
  return nullptr;
}

bool OperationShortcuts::FocusInReg2() const { return form_.FocusedRegister() == bitvane::Register::Reg2; }

// A button's own shortcut would click it only after a 100 ms animation,
// dropping presses meanwhile, and a check box would take the focus: the click
// is made here instead, at once.
bool OperationShortcuts::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Shortcut) return QObject::eventFilter(watched, event);
  const Binding* binding = BindingOf(watched);
  if (!binding) return QObject::eventFilter(watched, event);
  // The button grabbed its key without telling the id; the first press does,
  // before any repeat of the key can arrive.
  auto* owner = static_cast<QWidget*>(watched);
  owner->setShortcutAutoRepeat(static_cast<QShortcutEvent*>(event)->shortcutId(), binding->repeats);
  QAbstractButton* target = binding->reg2Control && FocusInReg2() ? binding->reg2Control : binding->control;
  target->click();
  return true;
}
