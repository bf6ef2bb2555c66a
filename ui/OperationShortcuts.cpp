// SPDX-License-Identifier: MIT
#include "OperationShortcuts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcutEvent>
#include <utility>

QString OperationShortcuts::Spoken(QKeyCombination key) {
  QString text = QKeySequence(key).toString(QKeySequence::PortableText);
  switch (key.key()) {
    case Qt::Key_Comma: return text + QStringLiteral(" (comma)");
    case Qt::Key_Period: return text + QStringLiteral(" (full stop)");
    default: return text;
  }
}

OperationShortcuts::OperationShortcuts(QObject* parent, const Controls& controls,
                                       FocusedRegister focusedRegister)
    : QObject(parent), focusedRegister_(std::move(focusedRegister)) {
  Bind({kAdd, controls.add, nullptr, false});
  Bind({kSub, controls.sub, nullptr, false});
  Bind({kOr, controls.orOp, nullptr, false});
  Bind({kAnd, controls.andOp, nullptr, false});
  Bind({kXor, controls.xorOp, nullptr, false});
  Bind({kResultIntoReg1, controls.resultIntoReg1, nullptr, false});
  Bind({kShiftLeft, controls.shiftLeft.reg1, controls.shiftLeft.reg2, true});
  Bind({kShiftRight, controls.shiftRight.reg1, controls.shiftRight.reg2, true});
  Bind({kRotateLeft, controls.rotateLeft.reg1, controls.rotateLeft.reg2, true});
  Bind({kRotateRight, controls.rotateRight.reg1, controls.rotateRight.reg2, true});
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

bool OperationShortcuts::FocusInReg2() const { return focusedRegister_() == bitvane::Register::Reg2; }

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
