// Draws the game's icon, a trading card in front of a film frame, as PNGs of
// the given sizes: draw-icon OUT_FOLDER SIZE...  Each size is drawn from the
// shapes themselves, so the small ones stay sharp.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

// Channels run from 0 to 1 and are not multiplied by alpha; Over and Draw rely on that.
struct Colour {
  float r, g, b, a;
};

// A rounded rectangle turned about its centre; the icon is in units of its side.
struct Box {
  float cx, cy, halfW, halfH, radius, turnDegrees;
  bool Contains(float x, float y) const {
    float t = turnDegrees * 3.14159265f / 180.0f;
    float dx = x - cx, dy = y - cy;
    // Turns the point back by the box's angle, so the rest can treat the box as upright and
    // centred on zero.
    float lx = std::cos(t) * dx + std::sin(t) * dy, ly = -std::sin(t) * dx + std::cos(t) * dy;
    float qx = std::abs(lx) - (halfW - radius), qy = std::abs(ly) - (halfH - radius);
    // With half sizes 0.25 and 0.17 and radius 0.02, the point (0.25, 0) gives 0.02 - 0.02 = 0 and
    // counts as inside, while the corner (0.25, 0.17) gives about 0.028 - 0.02 and is cut off.
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius <= 0.0f;
  }
};

// A box placed in another's frame: (u, v) from -1 to 1 across the parent.
Box Inside(const Box& parent, float u, float v, float halfW, float halfH, float radius) {
  float t = parent.turnDegrees * 3.14159265f / 180.0f;
  // Only the position scales with the parent; the child's half sizes stay in icon units. On the
  // card, v = 0.70 lies 0.70 * 0.33 = 0.231 from the centre along the card's own turned axis.
  float lx = u * parent.halfW, ly = v * parent.halfH;
  return {parent.cx + std::cos(t) * lx - std::sin(t) * ly,
          parent.cy + std::sin(t) * lx + std::cos(t) * ly,
          halfW,
          halfH,
          radius,
          parent.turnDegrees};
}

struct Shape {
  Box box;
  Colour colour;
};

bool InStar(float x, float y, float cx, float cy, float outer) {
  float angle = std::atan2(y - cy, x - cx) + 3.14159265f / 2.0f;
  float sector = 2.0f * 3.14159265f / 5.0f;
  // fmod keeps the sign of its input, so the second one lifts negative angles into 0 to 72
  // degrees. After the shift a is 0 in the middle of a sector, where the edge reaches outer, and
  // 36 degrees off at its borders, where it falls to inner.
  float a = std::fmod(std::fmod(angle, sector) + sector, sector) - sector / 2.0f;
  float inner = outer * 0.42f;
  // Distance to the star's edge along this direction, between a point and the next notch.
  float edge = inner + (outer - inner) * (1.0f - std::abs(a) / (sector / 2.0f));
  return std::hypot(x - cx, y - cy) <= edge;
}

std::vector<Shape> Shapes() {
  const Colour film{0.17f, 0.18f, 0.23f, 1}, hole{0.93f, 0.93f, 0.95f, 1}, frame{0.95f, 0.65f, 0.35f, 1};
  const Colour shadow{0, 0, 0, 0.28f}, gold{0.91f, 0.72f, 0.19f, 1}, art{0.23f, 0.44f, 0.85f, 1};
  const Colour sky{0.45f, 0.66f, 0.95f, 1}, bar{0.97f, 0.96f, 0.92f, 1};
  // The order is the paint order, later shapes covering earlier ones: the strip, its picture and
  // holes, then the shadow, the card and what is on it.
  std::vector<Shape> shapes;
  Box strip{0.62f, 0.42f, 0.33f, 0.30f, 0.05f, 8.0f};
  shapes.push_back({strip, film});
  shapes.push_back({Inside(strip, 0.0f, 0.0f, 0.25f, 0.17f, 0.02f), frame});
  for (int i = 0; i < 5; ++i) {
    // Five pairs of holes, spread evenly from -0.76 to 0.76 of the strip's half width.
    float u = -0.76f + i * 0.38f;
    shapes.push_back({Inside(strip, u, -0.80f, 0.028f, 0.028f, 0.008f), hole});
    shapes.push_back({Inside(strip, u, 0.80f, 0.028f, 0.028f, 0.008f), hole});
  }
  Box card{0.34f, 0.58f, 0.23f, 0.33f, 0.045f, -10.0f};
  shapes.push_back(
      {{card.cx + 0.025f, card.cy + 0.03f, card.halfW, card.halfH, card.radius, card.turnDegrees}, shadow});
  shapes.push_back({card, gold});
  shapes.push_back({Inside(card, 0.0f, -0.18f, 0.19f, 0.21f, 0.02f), art});
  shapes.push_back({Inside(card, 0.0f, -0.30f, 0.19f, 0.11f, 0.02f), sky});
  shapes.push_back({Inside(card, 0.0f, 0.70f, 0.18f, 0.045f, 0.015f), bar});
  return shapes;
}

Colour Over(Colour below, Colour above) {
  float a = above.a + below.a * (1 - above.a);
  // Nothing visible in either layer; returning here keeps mix from dividing by zero.
  if (a <= 0) return {0, 0, 0, 0};
  auto mix = [&](float top, float under) { return (top * above.a + under * below.a * (1 - above.a)) / a; };
  return {mix(above.r, below.r), mix(above.g, below.g), mix(above.b, below.b), a};
}

std::vector<unsigned char> Draw(int size) {
  const std::vector<Shape> shapes = Shapes();
  // The card is found by counting back from the end: card, art, sky, bar. Adding or removing a
  // shape after the card in Shapes means changing this 4, or the star is placed on another box.
  const Box card = shapes[shapes.size() - 4].box;
  const Colour starColour{1.0f, 0.93f, 0.55f, 1};
  constexpr int kSamples = 4;
  std::vector<unsigned char> rgba(static_cast<size_t>(size) * size * 4);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      float sum[4] = {0, 0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          // Samples sit at the centres of a 4 by 4 grid, at 1/8, 3/8, 5/8 and 7/8 of the pixel,
          // and are divided by size to give icon units.
          float x = (px + (sx + 0.5f) / kSamples) / size, y = (py + (sy + 0.5f) / kSamples) / size;
          Colour c{0, 0, 0, 0};
          for (const Shape& s : shapes)
            if (s.box.Contains(x, y)) c = Over(c, s.colour);
          // A box of no size, used only for its centre, so the star follows the card's turn in
          // place but is not turned itself.
          Box starAt = Inside(card, 0.0f, -0.12f, 0, 0, 0);
          if (InStar(x, y, starAt.cx, starAt.cy, 0.11f)) c = Over(c, starColour);
          // Premultiplied, so the edges average cleanly.
          sum[0] += c.r * c.a;
          sum[1] += c.g * c.a;
          sum[2] += c.b * c.a;
          sum[3] += c.a;
        }
      unsigned char* out = &rgba[(static_cast<size_t>(py) * size + px) * 4];
      // Alpha is averaged over all 16 samples, but colour is divided by the summed alpha, which
      // undoes the premultiplying. A pixel half covered by opaque gold keeps full gold with alpha
      // 128.
      float a = sum[3] / (kSamples * kSamples);
      for (int i = 0; i < 3; ++i)
        out[i] = static_cast<unsigned char>(a > 0 ? std::lround(255 * std::clamp(sum[i] / sum[3], 0.0f, 1.0f))
                                                  : 0);
      out[3] = static_cast<unsigned char>(std::lround(255 * a));
    }
  return rgba;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: draw-icon OUT_FOLDER SIZE...\n");
    return 2;
  }
  for (int i = 2; i < argc; ++i) {
    // Text that is no number reads as 0 and is refused by the range check.
    int size = std::atoi(argv[i]);
    // Sizes are checked one at a time, so pictures for earlier arguments are already written when
    // a later one is refused.
    if (size < 8 || size > 1024) {
      std::fprintf(stderr, "draw-icon: %s is not a size from 8 to 1024.\n", argv[i]);
      return 2;
    }
    std::vector<unsigned char> rgba = Draw(size);
    std::string path = std::string(argv[1]) + "/packs-pictures-" + std::to_string(size) + ".png";
    if (!stbi_write_png(path.c_str(), size, size, 4, rgba.data(), size * 4)) {
      std::fprintf(stderr, "draw-icon: %s cannot be written.\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
