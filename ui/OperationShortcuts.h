// SPDX-License-Identifier: MIT
#pragma once

#include <QKeyCombination>
#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "FieldTable.h"

class QAbstractButton;
class QEvent;

// The window's operation keys. Each of the thirteen buttons and the check box
// holds its key as its own shortcut, so that assistive technology reports it
// as the control's key binding; the press itself is taken here and clicks the
// control at once, as the mouse does, leaving the focus where it is. The
// shift and rotation keys act on Reg 2 while the focus is in a Reg 2 field
// and on Reg 1 otherwise, and only they repeat while the key is held.
class OperationShortcuts final : public QObject {
  Q_OBJECT

 public:
  static constexpr QKeyCombination kAdd{Qt::AltModifier, Qt::Key_A};
  static constexpr QKeyCombination kSub{Qt::AltModifier, Qt::Key_S};
  static constexpr QKeyCombination kOr{Qt::AltModifier, Qt::Key_O};
  static constexpr QKeyCombination kAnd{Qt::AltModifier, Qt::Key_N};
  static constexpr QKeyCombination kXor{Qt::AltModifier, Qt::Key_X};
  static constexpr QKeyCombination kResultIntoReg1{Qt::AltModifier, Qt::Key_R};
  static constexpr QKeyCombination kShiftLeft{Qt::AltModifier, Qt::Key_Left};
  static constexpr QKeyCombination kShiftRight{Qt::AltModifier, Qt::Key_Right};
  static constexpr QKeyCombination kRotateLeft{Qt::AltModifier, Qt::Key_Comma};
  static constexpr QKeyCombination kRotateRight{Qt::AltModifier, Qt::Key_Period};
  // Not an operation: speaks the focused register to a screen reader (TForm1).
  static constexpr QKeyCombination kSpeakRegister{Qt::AltModifier, Qt::Key_V};

  // The key as the controls' descriptions and tooltips name it.
  static QString Spoken(QKeyCombination key);

  // A shift or rotation: its Reg 1 and its Reg 2 button.
  struct RegisterButtons {
    QAbstractButton* reg1;
    QAbstractButton* reg2;
  };
  // The controls the keys click.
  struct Controls {
    QAbstractButton* add;
    QAbstractButton* sub;
    QAbstractButton* orOp;
    QAbstractButton* andOp;
    QAbstractButton* xorOp;
    QAbstractButton* resultIntoReg1;
    RegisterButtons shiftLeft;
    RegisterButtons shiftRight;
    RegisterButtons rotateLeft;
    RegisterButtons rotateRight;
  };
  // The register whose field has the focus, asked at each press of a shift
  // or rotation key.
  using FocusedRegister = std::function<bitvane::Register()>;

  OperationShortcuts(QObject* parent, const Controls& controls, FocusedRegister focusedRegister);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // One key: the control it clicks, and for the shift and rotation keys the
  // Reg 2 control it clicks instead while the focus is in a Reg 2 field.
  struct Binding {
    QKeyCombination key;
    QAbstractButton* control;
    QAbstractButton* reg2Control;
    bool repeats;
  };

  void Bind(const Binding& binding);
  const Binding* BindingOf(const QObject* control) const;
  bool FocusInReg2() const;

  FocusedRegister focusedRegister_;
  std::vector<Binding> bindings_;
};
