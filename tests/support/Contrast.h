// SPDX-License-Identifier: MIT
#pragma once

#include <QColor>
#include <algorithm>
#include <cmath>

namespace bitvane::testing {

// WCAG 2 relative luminance of an sRGB colour: 0 for black, 1 for white.
inline double RelativeLuminance(const QColor& colour) {
  // Qt 6 gives the channels as float.
  const auto linear = [](float channelF) {
    const auto channel = static_cast<double>(channelF);
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = colour.toRgb();
  return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

// WCAG 2 contrast ratio, from 1:1 (the same) to 21:1 (black on white).
inline double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The least contrast WCAG AA asks of normal-sized text.
inline constexpr double kMinimumTextContrast = 4.5;

}  // namespace bitvane::testing
