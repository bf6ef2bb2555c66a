// SPDX-License-Identifier: MIT
#include "BaselineWindow.h"

#include <QCheckBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "WindowLook.h"

namespace {

// Fills a caller's widget with a fixed layout of plain child controls and connects no signals, so
// a click computes nothing. The builder sets up the window and its font first, then calls small
// helpers that each create one control at a pixel rectangle. Every control is a child of the
// window, which deletes it, so the helpers return no pointers.
struct Box {
  int left, top, width, height;
};

// Bolds a copy of the window's current font, so the window must have its own font before the first
// label is made.
void AddLabel(QWidget& window, const char* text, Box box) {
  auto* label = new QLabel(QString::fromUtf8(text), &window);
  QFont bold = window.font();
  bold.setBold(true);
  label->setFont(bold);
  label->setGeometry(box.left, box.top, box.width, box.height);
}

void AddEdit(QWidget& window, Box box, int maxLength, bool readOnly) {
  auto* edit = new QLineEdit(QStringLiteral("0"), &window);
  edit->setGeometry(box.left, box.top, box.width, box.height);
  edit->setMaxLength(maxLength);
  edit->setReadOnly(readOnly);
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void AddButton(QWidget& window, const char* text, Box box) {
  auto* button = new QPushButton(QString::fromUtf8(text), &window);
  button->setGeometry(box.left, box.top, box.width, box.height);
}

// The window's decorative panels: sunken, one pixel wide.
void AddFrame(QWidget& window, Box box, QFrame::Shape shape) {
  auto* frame = new QFrame(&window);
  frame->setFrameStyle(shape | QFrame::Sunken);
  frame->setLineWidth(1);
  frame->setGeometry(box.left, box.top, box.width, box.height);
}

}  // namespace

void BuildBaselineWindow(QWidget& window) {
  window.setWindowTitle(window_look::Caption());
  // CustomizeWindowHint turns off the default title bar hints, so just those listed are requested
  // and maximize is left out, in keeping with the fixed size. Changing flags hides a visible
  // widget, so this belongs before show().
  window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  window.setFont(window_look::Font());
  window.setFixedSize(window_look::kClientWidth, window_look::kClientHeight);

  AddLabel(window, "Reg 1 =", {19, 27, 44, 13});
  AddLabel(window, "Reg 2 =", {19, 54, 44, 13});
  AddLabel(window, "Reg Res =", {5, 87, 58, 13});
  AddLabel(window, "BIN", {171, 5, 19, 13});
  AddLabel(window, "HEX", {344, 5, 21, 13});
  AddLabel(window, "DEC", {472, 5, 21, 13});
  AddLabel(window, "Операции сдвига", {588, 5, 100, 13});

  // Creation order sets the default Tab order and the stacking of siblings, so moving these calls
  // changes both. The length limits fit 32 bits in each base: 32 binary digits, 8 hex digits, or
  // 10 decimal digits as in 4294967295.
  AddEdit(window, {288, 24, 121, 21}, 8, false);
  AddButton(window, "ADD", {90, 120, 75, 25});
  AddEdit(window, {72, 24, 210, 21}, 32, false);
  AddEdit(window, {415, 24, 121, 21}, 10, false);
  AddEdit(window, {288, 51, 121, 21}, 8, false);
  AddEdit(window, {72, 51, 210, 21}, 32, false);
  AddEdit(window, {415, 51, 121, 21}, 10, false);
  AddEdit(window, {288, 84, 121, 21}, 8, true);
  AddEdit(window, {72, 84, 210, 21}, 32, true);
  AddEdit(window, {415, 84, 121, 21}, 10, true);
  AddButton(window, "<<SHL", {542, 24, 47, 21});
  AddButton(window, "SHR>>", {589, 24, 47, 21});
  AddButton(window, "SUB", {171, 120, 75, 25});
  AddButton(window, "OR", {300, 120, 75, 25});
  AddButton(window, "AND", {381, 120, 75, 25});
  AddButton(window, "XOR", {462, 120, 75, 25});
  AddButton(window, "<<SHL", {542, 51, 47, 21});
  AddButton(window, "SHR>>", {589, 51, 47, 21});
  AddButton(window, "<<ROL", {641, 24, 49, 21});
  AddButton(window, "ROR>>", {690, 24, 49, 21});
  AddButton(window, "<<ROL", {641, 51, 49, 21});
  AddButton(window, "ROR>>", {690, 51, 49, 21});
  // Lies in the gap between rows: the second row ends at 51 + 21 = 72 and the result row starts at
  // 84.
  AddFrame(window, {72, 75, 465, 5}, QFrame::Panel);
  auto* check = new QCheckBox(QString::fromUtf8("Результат в Reg 1"), &window);
  QFont bold = window.font();
  bold.setBold(true);
  check->setFont(bold);
  check->setGeometry(575, 124, 130, 17);
  AddFrame(window, {3, 112, 736, 4}, QFrame::Box);
  AddFrame(window, {8, 120, 65, 27}, QFrame::Box);
  AddFrame(window, {273, 119, 9, 25}, QFrame::Box);
  AddFrame(window, {555, 119, 9, 25}, QFrame::Box);
}
