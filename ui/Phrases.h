// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// What the window says to a screen reader, in words that read well aloud and
// on a braille display. Values are given as the fields show them.
namespace phrases {

// What an operation wrote: "Reg Res = 13, hex D"; `registers` names every
// register that received the value ("Reg Res and Reg 1").
QString Written(const QString& registers, const QString& dec, const QString& hex);

// One register in all three bases: "Reg 1 = 13, hex D, binary 1101".
QString Register(const QString& name, const QString& dec, const QString& hex, const QString& bin);

// A check box's state in a screen reader's words: "<caption> checked" or
// "<caption> not checked".
QString CheckBox(const QString& caption, bool checked);

}  // namespace phrases
