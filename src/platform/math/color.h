/*
 * Defines a colour value with arithmetic, blending and named constants; a default one is opaque
 * white.
 */
#pragma once

#include "platform/math/vector.h"

namespace platform {

/// Linear RGBA colour, components in [0, 1].
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  // Scales alpha along with the colour and does not clamp, so factors above 1 can leave the [0, 1]
  // range.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}; }
  // Clamps t, so the result never runs past a or b; alpha blends like the other components.
  static Color Lerp(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  /// From 0xRRGGBB.
  static constexpr Color Hex(unsigned rgb, float alpha = 1.0f) {
    // 0xFF8000 gives r = 1, g = 128/255, about 0.502, and b = 0. Bits above the lowest 24 are
    // ignored.
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
  }
};

}  // namespace platform
