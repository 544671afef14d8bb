// Small value types shared by the scene graph and the controllers.
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>

namespace ff {

struct Vec2 {
  float x = 0, y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
  Vec3 Scaled(const Vec3& s) const { return {x * s.x, y * s.y, z * s.z}; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static Color Lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
  }
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

// Axis-aligned rectangle in world (canvas) units, given by its centre.
struct Rect {
  float cx = 0, cy = 0, w = 0, h = 0;
  bool Contains(float x, float y) const {
    return std::fabs(x - cx) <= w * 0.5f && std::fabs(y - cy) <= h * 0.5f;
  }
  bool Overlaps(const Rect& o) const {
    return std::fabs(cx - o.cx) * 2 < w + o.w && std::fabs(cy - o.cy) * 2 < h + o.h;
  }
};

// Stored counts (coins, hints, level records) are 32-bit: sums stop at the
// type's limits instead of wrapping to the other end.
inline int SaturatingAdd(int a, int b) {
  int sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace ff
