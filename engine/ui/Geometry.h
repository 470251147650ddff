#pragma once
// Small 2D types of the UI: window rectangles, the nine alignments and the
// affine map from a widget's own frame to window pixels.
#include <glm/glm.hpp>

namespace engine::ui {

// Window pixels: origin top left, y down.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

enum class Alignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// (0,0) for TopLeft to (1,1) for BottomRight.
inline glm::vec2 AlignmentPoint(Alignment a) {
  int i = static_cast<int>(a);
  return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  glm::vec2 Apply(glm::vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this after other.
  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // False for a map that squashes everything (a widget scaled to 0).
  bool Invert(Affine2& out) const {
    float det = a * d - b * c;
    if (det > -1e-12f && det < 1e-12f) return false;
    float inv = 1.0f / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
  }
  // Pixels per unit along x: how big one canvas unit is drawn.
  float ScaleX() const { return glm::length(glm::vec2(a, b)); }
  bool IsAxisAligned() const { return b == 0 && c == 0; }

  static Affine2 Translate(glm::vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2 Scale(glm::vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  // Positive degrees turn counter-clockwise on screen (y points down).
  static Affine2 Rotate(float degrees) {
    float r = glm::radians(degrees);
    float cs = glm::cos(r), sn = glm::sin(r);
    return {cs, -sn, sn, cs, 0, 0};
  }
};

}  // namespace engine::ui
