// SPDX-License-Identifier: MIT
#pragma once

#include <QKeyCombination>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>

#include "Dialogs.h"
#include "NumberText.h"
#include "RegisterPanel.h"
#include "WindowLook.h"

class FieldEdit;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

// The calculator's only window: nine register fields, thirteen operation
// buttons, the "result into Reg 1" check box, seven labels and five panels at
// fixed positions. Its click handlers forward to the register panel; the
// fields reach the panel's key filters and UpdateField themselves; the keys
// that click the buttons and the check box are bound in OperationShortcuts.
// A screen reader hears what each operation wrote, the check box's state when
// its key changes it, and the focused register on its own key (Announcer).
class TForm1 final : public QWidget {
  Q_OBJECT

 public:
  TForm1(bitvane::MessageSink& messages, bitvane::ErrorSink& errors, QWidget* parent = nullptr);

  static constexpr int kClientWidth = window_look::kClientWidth;
  static constexpr int kClientHeight = window_look::kClientHeight;

  // The four converters, kept as the window's methods.
  static bitvane::RegisterValue Bin2Dec(std::string_view bin) { return bitvane::Bin2Dec(bin); }
  static std::string Dec2Bin(bitvane::RegisterValue value) { return bitvane::Dec2Bin(value); }
  static std::string Dec2Hex(bitvane::RegisterValue value) { return bitvane::Dec2Hex(value); }
  static bitvane::RegisterValue Hex2Dec(std::string_view hex) { return bitvane::Hex2Dec(hex); }

  bitvane::RegisterPanel& Panel() { return *panel_; }
  // Places the window in the middle of its screen's available area.
  void CentreOnScreen();
  // Shows the window as the program starts: centred, active, with the focus
  // in HexF and its text selected.
  void Start();
  // The register whose field has the focus; Reg 1 when no field has it.
  bitvane::Register FocusedRegister() const;

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label7;
  FieldEdit* HexF;
  QPushButton* AddBut;
  FieldEdit* BinF;
  FieldEdit* DecF;
  FieldEdit* HexF2;
  FieldEdit* BinF2;
  FieldEdit* DecF2;
  FieldEdit* HexFRes;
  FieldEdit* BinFRes;
  FieldEdit* DecFRes;
  QPushButton* SHLBut;
  QPushButton* SHRBut;
  QPushButton* SubBut;
  QPushButton* OrBut;
  QPushButton* AndBut;
  QPushButton* XorBut;
  QPushButton* Shl2But;
  QPushButton* Shr2But;
  QPushButton* RolBut;
  QPushButton* RorBut;
  QPushButton* Rol2But;
  QPushButton* Ror2But;
  QFrame* Panel1;
  QCheckBox* CheckReg;
  QFrame* Panel2;
  QFrame* Panel3;
  QFrame* Panel4;
  QFrame* Panel5;

 public slots:
  void AddButClick();
  void SubButClick();
  void OrButClick();
  void AndButClick();
  void XorButClick();
  void SHLButClick();
  void SHRButClick();
  void RolButClick();
  void RorButClick();
  void Shl2ButClick();
  void Shr2ButClick();
  void Rol2ButClick();
  void Ror2ButClick();
  // Speaks the register whose field has the focus, Reg 1 when no field has it.
  void SpeakFocusedRegister();

 private:
  QLabel* MakeLabel(const char* name, QRect rect, const QString& caption, int room);
  FieldEdit* MakeField(bitvane::FieldId id, QRect rect);
  QPushButton* MakeButton(const char* name, QRect rect, const QString& caption, const QString& accessibleName,
                          const QString& explanation, const QString& shortcut, void (TForm1::*handler)());
  QPushButton* MakeShiftButton(const char* name, QRect rect, const QString& caption, int reg,
                               const QString& explanation, QKeyCombination key, void (TForm1::*handler)());
  QFrame* MakePanel(const char* name, QRect rect, int shape, int shadow, int lineWidth);
  bitvane::PanelFields Fields() const;
  // A register's three texts as its fields show them.
  struct ShownTexts {
    QString bin, dec, hex;
  };
  ShownTexts Shown(bitvane::Register reg) const;
  // After an operation: what it wrote, if it wrote and anyone is listening.
  void AnnounceCombined(bool written);
  void AnnounceShifted(bitvane::Register reg, bool written);
  void AnnounceWritten(const QString& registers, bitvane::Register reg);
  void AnnounceCheckReg(bool checked);

  std::unique_ptr<bitvane::RegisterPanel> panel_;
};
