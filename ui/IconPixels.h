// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The window icon's sizes as premultiplied ARGB32 pixels, row by row, made
// at build time from the rendered PNGs (ui/tools/icon_pixels.cpp).
struct IconPixels {
  int size;
  const std::uint32_t* pixels;
};

inline constexpr std::size_t kIconPixelsCount = 6;
extern const std::array<IconPixels, kIconPixelsCount> kIconPixels;
