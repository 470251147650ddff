/*
 * Turns an image into triangles: the fill amount is limited, the box may shrink to the texture's
 * aspect, and then a rounded fan, a whole rect, a partial rect or a radial sweep is emitted.
 * Shapes are worked out in the widget's own frame and mapped to the window as their vertices are
 * made. Texture coordinates come from a point's place in the whole box, so a partial fill crops
 * the picture instead of squeezing it.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/ui/Widget.h"

namespace engine::ui {
namespace {

constexpr float kPi = 3.14159265358979f;

// Where a ray from the centre at screen angle phi (clockwise from +x, y down) leaves the box.
glm::vec2 RayToBox(glm::vec2 center, glm::vec2 half, float phi) {
  glm::vec2 dir{std::cos(phi), std::sin(phi)};
  // A direction almost parallel to one pair of sides gets a huge distance to them, so the other
  // pair wins the min and nothing is divided by zero.
  float tx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
  float ty = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
  return center + dir * std::min(tx, ty);
}

// With y pointing down, growing angles turn clockwise on screen: Bottom is a quarter turn from
// Right and Top three quarters.
float StartAngle(FillOrigin origin) {
  switch (origin) {
    case FillOrigin::Right: return 0.0f;
    case FillOrigin::Bottom: return kPi * 0.5f;
    case FillOrigin::Left: return kPi;
    case FillOrigin::Top: return kPi * 1.5f;
  }
  return 0.0f;
}

}  // namespace

void Image::BuildMesh(MeshBuilder& out, const Widget& widget) {
  glm::vec4 col = drawColor();
  if (col.a <= 0.0f) return;
  // NaN would pass through std::clamp and both fill comparisons below, so it counts as empty.
  float fill = std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f);
  if (fill <= 0.0f) return;
  glm::vec2 lo{0.0f}, hi = widget.size();
  if (preserveAspect && texture && texture->width > 0 && texture->height > 0 && hi.y > 0) {
    // Only the part of the texture that is shown counts: 200 x 100 with uvRect.z at 0.5 has an
    // aspect of 1.
    float textureAspect = (texture->width * uvRect.z) / (texture->height * uvRect.w);
    float rectAspect = hi.x / hi.y;
    if (rectAspect > textureAspect) {
      float w = hi.y * textureAspect;
      lo.x = (hi.x - w) * 0.5f;
      hi.x = lo.x + w;
    } else {
      float h = hi.x / textureAspect;
      lo.y = (hi.y - h) * 0.5f;
      hi.y = lo.y + h;
    }
  }
  const Affine2& m = widget.toWindow();
  glm::vec2 uv0{uvRect.x, uvRect.y}, uv1{uvRect.x + uvRect.z, uvRect.y + uvRect.w};
  // Copied before a fill trims lo and hi, because uvAt must measure against the whole box.
  glm::vec2 boxLo = lo, boxHi = hi;
  auto uvAt = [&](glm::vec2 p) {
    glm::vec2 t = (p - boxLo) / glm::max(boxHi - boxLo, glm::vec2(1e-6f));
    return uv0 + (uv1 - uv0) * t;
  };
  auto vertex = [&](glm::vec2 p) { return DrawVertex{m.Apply(p), uvAt(p), col}; };

  if (fill >= 1.0f && cornerRadius > 0.0f) {
    glm::vec2 size = hi - lo;
    // Arcs larger than half a side would overlap; a 40 x 20 box limits the radius to 10.
    float r = std::min({cornerRadius, size.x * 0.5f, size.y * 0.5f});
    // A quarter circle in kSteps, the same for every corner.
    constexpr int kSteps = 6;
    static const auto kArc = [] {
      std::array<glm::vec2, kSteps + 1> arc{};
      for (int i = 0; i <= kSteps; ++i) {
        float a = (kPi * 0.5f) * i / kSteps;
        arc[i] = {std::cos(a), std::sin(a)};
      }
      return arc;
    }();
    glm::vec2 centers[4] = {{hi.x - r, lo.y + r}, {hi.x - r, hi.y - r}, {lo.x + r, hi.y - r}, {lo.x + r, lo.y + r}};
    std::array<glm::vec2, 4 * (kSteps + 1)> outline;
    int n = 0;
    for (int corner = 0; corner < 4; ++corner)
      for (int i = 0; i <= kSteps; ++i) {
        // Turn the first quadrant's arc by corner x 90 degrees, starting at the top.
        glm::vec2 a = kArc[i];
        // The corners run clockwise from top right, as in centers. Corner 0 turns the arc to go
        // from (0, -1), the top, to (1, 0), the right, and the straight sides appear where one
        // arc's last point joins the next arc's first.
        glm::vec2 d = corner == 0 ? glm::vec2(a.y, -a.x)
                    : corner == 1 ? glm::vec2(a.x, a.y)
                    : corner == 2 ? glm::vec2(-a.y, a.x)
                                  : glm::vec2(-a.x, -a.y);
        outline[n++] = centers[corner] + r * d;
      }
    DrawVertex c = vertex((lo + hi) * 0.5f);
    DrawVertex prev = vertex(outline[0]);
    for (int i = 0; i < n; ++i) {
      DrawVertex next = vertex(outline[(i + 1) % n]);
      out.Triangle(texture, c, prev, next);
      prev = next;
    }
    return;
  }
  if (fill >= 1.0f) {
    out.Rect(texture, m, lo, hi, uv0, uv1, col);
    return;
  }
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      float w = (hi.x - lo.x) * fill;
      if (fillOrigin == FillOrigin::Right)
        lo.x = hi.x - w;
      else
        hi.x = lo.x + w;
      out.Rect(texture, m, lo, hi, uvAt(lo), uvAt(hi), col);
      break;
    }
    case FillMethod::Vertical: {
      float h = (hi.y - lo.y) * fill;
      if (fillOrigin == FillOrigin::Top)
        hi.y = lo.y + h;
      else
        lo.y = hi.y - h;
      out.Rect(texture, m, lo, hi, uvAt(lo), uvAt(hi), col);
      break;
    }
    case FillMethod::Radial360: {
      glm::vec2 center = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
      float a = StartAngle(fillOrigin);
      float b = a + (fillClockwise ? 1.0f : -1.0f) * 2.0f * kPi * fill;
      // A counter-clockwise sweep ends below its start: Top at fill 0.25 runs from 270 down to 180
      // degrees. Swapping gives the same area with rising angles, which the corner test and the
      // sort rely on.
      if (b < a) std::swap(a, b);
      // The sweep's outline turns only at the box corners.
      std::vector<float> angles{a, b};
      float cornerAngle = std::atan2(half.y, half.x);
      float corners[4] = {cornerAngle, kPi - cornerAngle, kPi + cornerAngle, 2.0f * kPi - cornerAngle};
      // A sweep can go below 0 or past a full turn, so the corners are tried in neighbouring turns
      // too. Top at fill 0.5 covers 270 to 450 degrees, which on a square picks up corners at 315
      // and 405.
      for (float k = -2.0f; k <= 2.0f; k += 1.0f)
        for (float c : corners) {
          float phi = c + k * 2.0f * kPi;
          if (phi > a && phi < b) angles.push_back(phi);
        }
      std::sort(angles.begin(), angles.end());
      DrawVertex cv = vertex(center);
      for (size_t i = 0; i + 1 < angles.size(); ++i)
        out.Triangle(texture, cv, vertex(RayToBox(center, half, angles[i])),
                     vertex(RayToBox(center, half, angles[i + 1])));
      break;
    }
  }
}

}  // namespace engine::ui
