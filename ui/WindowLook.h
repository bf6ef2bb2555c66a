// SPDX-License-Identifier: MIT
#pragma once

#include <QFont>
#include <QString>

// What the window looks like before any control is in it: its caption, its
// fixed client area and its font. Bench's baseline window, the yardstick for
// start-up, takes them from here too; it uses nothing else of ui/.
namespace window_look {

inline constexpr int kClientWidth = 742;
inline constexpr int kClientHeight = 149;

inline QString Caption() { return QStringLiteral("Bitvane v0.1"); }

// Tahoma at 11 pixels. Where Tahoma is missing, a condensed sans-serif with
// Cyrillic stands in: its digits are narrow enough for 32 binary digits to
// fit the BIN fields, as Tahoma's are.
inline QFont Font() {
  QFont font;
  font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed"),
                    QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans Narrow"),
                    QStringLiteral("Noto Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  return font;
}

}  // namespace window_look
