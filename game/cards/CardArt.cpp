/*
 * Paints the game's pictures on the CPU. Each public function makes a transparent image and lays
 * shapes on it from back to front, so the order of the calls decides what covers what. The shape
 * helpers describe themselves as signed distance functions; FillShape turns distance into coverage
 * and Blend composites the pixel. DrawText feeds glyph coverage from the font atlas into the same
 * Blend. Coordinates are pixels with y down.
 */
#include "game/cards/CardArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>

#include "engine/ui/Font.h"

namespace game::CardArt {
namespace {

using Img = engine::Image;

// Takes 0xRRGGBB and returns it opaque: 0x9aa3b5 has red 154, which becomes about 0.604.
glm::vec4 Hex(uint32_t rgb) {
  return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, 1.0f};
}

// Source-over blending with colour stored unmultiplied by alpha. Pixels outside the image are
// skipped, so callers may draw past the edges.
void Blend(Img& img, int x, int y, glm::vec4 c, float coverage) {
  if (x < 0 || y < 0 || x >= img.width || y >= img.height) return;
  const float a = std::clamp(c.a * coverage, 0.0f, 1.0f);
  if (a <= 0) return;
  uint8_t* p = img.Pixel(x, y);
  const float da = p[3] / 255.0f;
  const float outA = a + da * (1 - a);
  for (int i = 0; i < 3; ++i) {
    const float dst = p[i] / 255.0f;
    // Dividing by the resulting alpha keeps colour undimmed on transparent pixels: white at 0.5
    // over an empty pixel stays white with alpha 0.5, while over opaque black it gives 128.
    const float v = outA > 0 ? (c[i] * a + dst * da * (1 - a)) / outA : 0;
    p[i] = static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  }
  p[3] = static_cast<uint8_t>(outA * 255.0f + 0.5f);
}

// Fills every pixel whose signed distance (pixels, negative inside) is below
// zero, with a one-pixel soft edge.
void FillShape(Img& img, const std::function<float(glm::vec2)>& distance, glm::vec4 color, glm::vec2 lo,
               glm::vec2 hi) {
  // The box is widened by two pixels to leave room for the soft edge, then cut to the image.
  // Nothing outside it is drawn, so lo and hi must enclose the shape.
  const int x0 = std::max(0, static_cast<int>(lo.x) - 2),
            x1 = std::min(img.width - 1, static_cast<int>(hi.x) + 2);
  const int y0 = std::max(0, static_cast<int>(lo.y) - 2),
            y1 = std::min(img.height - 1, static_cast<int>(hi.y) + 2);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float d = distance({x + 0.5f, y + 0.5f});
      // Distance is taken at the pixel's centre: -0.5 or less gives full coverage, 0 gives half
      // and 0.5 or more gives none.
      Blend(img, x, y, color, std::clamp(0.5f - d, 0.0f, 1.0f));
    }
}

void Ellipse(Img& img, glm::vec2 c, glm::vec2 r, glm::vec4 color) {
  FillShape(
      img,
      [&](glm::vec2 p) {
        const glm::vec2 q = (p - c) / r;
        const float k = glm::length(q);
        // Exact for a circle, approximate otherwise. With radii 40 and 20, a point 2 pixels beyond
        // the long end has k = 1.05 and measures only 1 pixel, so the edge is softer there. Both
        // radii must be above zero.
        return (k - 1.0f) * std::min(r.x, r.y);
      },
      color, c - r, c + r);
}

float Cross(glm::vec2 a, glm::vec2 b) {
  return a.x * b.y - a.y * b.x;
}

void Triangle(Img& img, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 color) {
  // Puts the corners in one winding order, so that edge() is negative on the inner side whichever
  // order the caller used. For (0,0), (4,0), (0,4) the cross product is 16, and the point (1,1)
  // measures -1 from the first edge.
  if (Cross(b - a, c - a) < 0) std::swap(b, c);
  auto edge = [](glm::vec2 p, glm::vec2 u, glm::vec2 v) {
    const glm::vec2 e = v - u;
    return -Cross(e, p - u) / glm::length(e);
  };
  FillShape(
      img,
      [&](glm::vec2 p) {
        // A point is inside only if it is inside all three edges, hence the largest distance. The
        // corners must differ, because edge() divides by the side's length.
        return std::max({edge(p, a, b), edge(p, b, c), edge(p, c, a)});
      },
      color, glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c)));
}

void RoundRect(Img& img, glm::vec2 lo, glm::vec2 hi, float radius, glm::vec4 color) {
  const glm::vec2 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f;
  FillShape(
      img,
      [&](glm::vec2 p) {
        // Measures to a box shrunk by the radius, then takes the radius off again, which rounds
        // the corners. For a 96 x 128 box with radius 10, the corner pixel gives q = (9.5, 9.5)
        // and a distance of about 3.4, so it stays empty.
        const glm::vec2 q = glm::abs(p - c) - h + radius;
        return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - radius;
      },
      color, lo, hi);
}

void VerticalGradient(Img& img, glm::vec4 top, glm::vec4 bottom) {
  for (int y = 0; y < img.height; ++y) {
    // The first row gets exactly the top colour and the last the bottom one; the max avoids
    // dividing by zero in an image one row high. Pixels are overwritten, alpha included, so this
    // has to come before any shapes.
    const glm::vec4 c = glm::mix(top, bottom, y / static_cast<float>(std::max(1, img.height - 1)));
    for (int x = 0; x < img.width; ++x) {
      uint8_t* p = img.Pixel(x, y);
      for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
    }
  }
}

// 32-bit FNV-1a. Its result depends only on the bytes, so a picture chosen from it is the same in
// every run. Reading unsigned chars keeps bytes above 127 from being sign-extended.
uint32_t Hash(const std::string& s) {
  uint32_t h = 2166136261u;
  for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
  return h;
}

std::shared_ptr<Img> Blank(int w, int h, const std::string& name) {
  auto img = Img::Create(w, h, 0x00000000u);
  img->name = name;
  return img;
}

int Grade(ItemType pack) {
  // Pack types 1 to 4 become 0 to 3, and anything outside takes the nearer end, so the result can
  // index the four-entry name tables. The callers also cast it to CardType, which ties the order
  // of the two enums together.
  return std::clamp(static_cast<int>(pack) - 1, 0, 3);
}

}  // namespace

glm::vec4 RarityColor(CardType type) {
  switch (type) {
    case CardType::Common:
      return Hex(0x9aa3b5);
    case CardType::Rare:
      return Hex(0x3f7de0);
    case CardType::Epic:
      return Hex(0x9b4fd6);
    case CardType::Legendary:
      return Hex(0xe8b52f);
  }
  // Reached only by a value outside the named rarities, which gets the common grey.
  return Hex(0x9aa3b5);
}

void DrawText(Img& image, const std::string& text, float centerX, float baseline, int pixelSize,
              glm::vec4 color, bool bold) {
  engine::ui::Font& font = bold ? engine::ui::Font::Bold() : engine::ui::Font::Regular();
  if (!font.isLoaded() || text.empty()) return;
  const float size = static_cast<float>(pixelSize);
  // A first pass adds up the advances so that the pen can start half the width left of centerX.
  // Each byte of the text counts as one code point.
  float width = 0;
  for (char ch : text) width += font.Advance(static_cast<unsigned char>(ch), size);
  // Glyphs are rasterized into the shared atlas; copy each one out at once.
  float pen = centerX - width * 0.5f;
  for (char ch : text) {
    const uint32_t cp = static_cast<unsigned char>(ch);
    const engine::ui::GlyphImage glyph = font.Glyph(cp, pixelSize);
    // Fetched after Glyph for every character, since that call may have just drawn into the atlas.
    const auto& atlas = engine::ui::Font::Atlas();
    if (!glyph.empty && atlas) {
      const int gw = static_cast<int>(std::lround(glyph.x1 - glyph.x0));
      const int gh = static_cast<int>(std::lround(glyph.y1 - glyph.y0));
      // Texture coordinates are fractions of the atlas: u0 = 0.25 in an atlas 512 wide is column
      // 128.
      const int au = static_cast<int>(std::lround(glyph.u0 * atlas->width));
      const int av = static_cast<int>(std::lround(glyph.v0 * atlas->height));
      const int ox = static_cast<int>(std::lround(pen + glyph.x0));
      const int oy = static_cast<int>(std::lround(baseline + glyph.y0));
      for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x) {
          const int sx = au + x, sy = av + y;
          if (sx < 0 || sy < 0 || sx >= atlas->width || sy >= atlas->height) continue;
          // The atlas's alpha byte serves as the glyph's coverage; its colour bytes are not used.
          const float coverage = atlas->rgba[(static_cast<size_t>(sy) * atlas->width + sx) * 4 + 3] / 255.0f;
          Blend(image, ox + x, oy + y, color, coverage);
        }
    }
    // Runs for empty glyphs too, so a space still takes up room. The pen stays unrounded, so
    // rounding each glyph to whole pixels does not add up along the line.
    pen += font.Advance(cp, size);
  }
}

std::shared_ptr<Img> CardPicture(const CardData& card, int size) {
  auto img = Blank(size, size, "Card " + card.cardName);
  const glm::vec4 rarity = RarityColor(card.cardType);
  // The id decides the look, with the name as fallback, so renaming a card that has an id keeps
  // its creature.
  const uint32_t h = Hash(card.id.empty() ? card.cardName : card.id);
  const float s = static_cast<float>(size);
  VerticalGradient(*img, glm::mix(rarity, glm::vec4(1), 0.45f),
                   glm::mix(rarity, glm::vec4(0, 0, 0, 1), 0.35f));
  // A soft halo behind the creature.
  Ellipse(*img, {s * 0.5f, s * 0.46f}, {s * 0.36f, s * 0.36f}, glm::vec4(1, 1, 1, 0.25f));

  // The creature: body, head, and features picked from the card's id.
  static const uint32_t bodies[] = {0x5fb36b, 0xd9693b, 0x4a8fd4, 0x8a6cc9,
                                    0xc9a24a, 0x4fbfb0, 0xd45a8a, 0x7f8c4a};
  // Each feature reads the hash from a different shift. For h = 169: 169 % 8 = 1 picks the second
  // body colour, 21 % 3 = 0 the smallest head, 5 % 3 = 2 the round ears and 1 % 2 = 1 the wings.
  const glm::vec4 body = Hex(bodies[h % 8]);
  const glm::vec4 dark = glm::mix(body, glm::vec4(0, 0, 0, 1), 0.4f);
  const glm::vec2 bodyAt{s * 0.5f, s * 0.6f}, headAt{s * 0.5f, s * 0.36f};
  // The head radius is 0.13, 0.15 or 0.17 of the size: 20.8, 24 or 27.2 pixels at 160.
  const float headR = s * (0.13f + 0.02f * ((h >> 3) % 3));
  const int horns = (h >> 5) % 3;
  // Wings and tail are drawn before the body, which then covers their roots.
  if ((h >> 7) % 2) {  // wings
    Triangle(*img, bodyAt + glm::vec2(-s * 0.08f, -s * 0.06f), bodyAt + glm::vec2(-s * 0.4f, -s * 0.22f),
             bodyAt + glm::vec2(-s * 0.3f, s * 0.1f), dark);
    Triangle(*img, bodyAt + glm::vec2(s * 0.08f, -s * 0.06f), bodyAt + glm::vec2(s * 0.4f, -s * 0.22f),
             bodyAt + glm::vec2(s * 0.3f, s * 0.1f), dark);
  } else {  // a tail
    Triangle(*img, bodyAt + glm::vec2(s * 0.1f, s * 0.05f), bodyAt + glm::vec2(s * 0.38f, -s * 0.12f),
             bodyAt + glm::vec2(s * 0.16f, s * 0.14f), dark);
  }
  Ellipse(*img, bodyAt, {s * 0.2f, s * 0.17f}, body);
  Ellipse(*img, bodyAt + glm::vec2(0, s * 0.03f), {s * 0.11f, s * 0.1f}, glm::mix(body, glm::vec4(1), 0.35f));
  for (float side : {-1.0f, 1.0f}) {
    Ellipse(*img, bodyAt + glm::vec2(side * s * 0.12f, s * 0.15f), {s * 0.05f, s * 0.035f}, dark);  // feet
    // 1 gives pointed horns, 2 round ears and 0 neither. They are drawn before the head so that it
    // hides their bases.
    if (horns == 1)
      Triangle(*img, headAt + glm::vec2(side * headR * 0.4f, -headR * 0.7f),
               headAt + glm::vec2(side * headR * 0.95f, -headR * 1.7f),
               headAt + glm::vec2(side * headR * 0.85f, -headR * 0.5f), Hex(0xf4ead2));
    else if (horns == 2)
      Ellipse(*img, headAt + glm::vec2(side * headR * 0.8f, -headR * 0.8f), {headR * 0.35f, headR * 0.45f},
              dark);
  }
  Ellipse(*img, headAt, {headR, headR * 0.92f}, body);
  for (float side : {-1.0f, 1.0f}) {
    Ellipse(*img, headAt + glm::vec2(side * headR * 0.38f, -headR * 0.05f), {headR * 0.24f, headR * 0.28f},
            glm::vec4(1));
    // The pupils sit slightly nearer the middle than the whites, 0.34 against 0.38 of the head's
    // radius.
    Ellipse(*img, headAt + glm::vec2(side * headR * 0.34f, 0), {headR * 0.11f, headR * 0.15f}, Hex(0x1b1d24));
  }
  Ellipse(*img, headAt + glm::vec2(0, headR * 0.5f), {headR * 0.3f, headR * 0.1f}, dark);  // mouth

  // The name on a banner.
  RoundRect(*img, {s * 0.06f, s * 0.8f}, {s * 0.94f, s * 0.96f}, s * 0.04f,
            glm::vec4(0.08f, 0.09f, 0.12f, 0.78f));
  // The text is a tenth of the picture's size, 16 pixels at 160, but never below 8.
  DrawText(*img, card.cardName, s * 0.5f, s * 0.925f, std::max(8, static_cast<int>(s * 0.1f)), glm::vec4(1));
  return img;
}

std::shared_ptr<Img> Frame(CardType type) {
  auto img = Blank(96, 128, std::string("Frame ") + CardTypeName(type));
  const glm::vec4 c = RarityColor(type);
  RoundRect(*img, {0, 0}, {96, 128}, 10, c);
  // Inset by 5 pixels on each side, so the darker rectangle beneath remains as the border.
  RoundRect(*img, {5, 5}, {91, 123}, 7, glm::mix(c, glm::vec4(1), 0.75f));
  return img;
}

std::shared_ptr<Img> CardBack() {
  auto img = Blank(96, 128, "Card Back");
  RoundRect(*img, {0, 0}, {96, 128}, 10, Hex(0x1f2a44));
  RoundRect(*img, {6, 6}, {90, 122}, 7, Hex(0x2f4a7a));
  for (int i = 0; i < 5; ++i)
    Ellipse(*img, {48, 64}, {34.0f - i * 6, 44.0f - i * 8}, i % 2 ? Hex(0x2f4a7a) : Hex(0xe8b52f));
  return img;
}

std::shared_ptr<Img> PackTop(ItemType pack) {
  static const char* names[] = {"Basic Top", "Rare Top", "Epic Top", "Legendary Top"};
  const int g = Grade(pack);
  auto img = Blank(200, 60, names[g]);
  const glm::vec4 c = RarityColor(static_cast<CardType>(g));
  // The band starts at row 16, leaving transparent space above for the teeth, whose bases at 18
  // overlap it by 2 pixels. Twenty teeth 10 wide fill the 200 pixels.
  RoundRect(*img, {0, 16}, {200, 60}, 4, glm::mix(c, glm::vec4(0, 0, 0, 1), 0.2f));
  // The crimped seal.
  for (int i = 0; i < 20; ++i)
    Triangle(*img, {i * 10.0f, 18}, {i * 10.0f + 10, 18}, {i * 10.0f + 5, 4},
             glm::mix(c, glm::vec4(1), 0.2f));
  RoundRect(*img, {0, 40}, {200, 46}, 2, glm::vec4(1, 1, 1, 0.5f));
  return img;
}

std::shared_ptr<Img> PackBottom(ItemType pack) {
  static const char* labels[] = {"BASIC", "RARE", "EPIC", "LEGENDARY"};
  const int g = Grade(pack);
  auto img = Blank(200, 260, std::string(labels[g]) + " Pack");
  const glm::vec4 c = RarityColor(static_cast<CardType>(g));
  VerticalGradient(*img, glm::mix(c, glm::vec4(1), 0.25f), glm::mix(c, glm::vec4(0, 0, 0, 1), 0.3f));
  Ellipse(*img, {100, 110}, {64, 64}, glm::vec4(1, 1, 1, 0.3f));
  Ellipse(*img, {100, 110}, {44, 44}, glm::mix(c, glm::vec4(0, 0, 0, 1), 0.35f));
  // Eight rays stand about 0.79 radians apart and are 0.4 wide at the base, which leaves gaps
  // between them. They start inside the dark disc of radius 44 and end at 58, within the pale one
  // of 64.
  for (int i = 0; i < 8; ++i) {
    const float a = i * glm::two_pi<float>() / 8;
    Triangle(*img, glm::vec2(100, 110) + 30.0f * glm::vec2(std::cos(a), std::sin(a)),
             glm::vec2(100, 110) + 58.0f * glm::vec2(std::cos(a + 0.2f), std::sin(a + 0.2f)),
             glm::vec2(100, 110) + 30.0f * glm::vec2(std::cos(a + 0.4f), std::sin(a + 0.4f)),
             glm::vec4(1, 1, 1, 0.7f));
  }
  RoundRect(*img, {10, 196}, {190, 236}, 8, glm::vec4(0.08f, 0.09f, 0.12f, 0.8f));
  DrawText(*img, labels[g], 100, 225, 24, glm::vec4(1));
  // The gradient has already made the whole image opaque, so these teeth are a lighter pattern
  // along the bottom edge and not a cut-out outline.
  for (int i = 0; i < 20; ++i)
    Triangle(*img, {i * 10.0f, 246}, {i * 10.0f + 10, 246}, {i * 10.0f + 5, 260},
             glm::mix(c, glm::vec4(1), 0.2f));
  return img;
}

std::shared_ptr<Img> Burst() {
  auto img = Blank(256, 256, "Burst");
  const glm::vec2 c{128, 128};
  for (int i = 0; i < 16; ++i) {
    const float a = i * glm::two_pi<float>() / 16;
    // Long and short spikes alternate; 126 stays 2 pixels short of the image's edge.
    const float len = i % 2 ? 90.0f : 126.0f;
    // Each base spans 0.5 radians but the spikes are only about 0.39 apart, so neighbours overlap
    // near the centre.
    Triangle(*img, c + 20.0f * glm::vec2(std::cos(a - 0.25f), std::sin(a - 0.25f)),
             c + len * glm::vec2(std::cos(a), std::sin(a)),
             c + 20.0f * glm::vec2(std::cos(a + 0.25f), std::sin(a + 0.25f)),
             glm::vec4(1, 0.93f, 0.6f, 0.85f));
  }
  // Drawn last, so the disc covers the spike bases at radius 20 and the uneven overlaps around
  // them.
  Ellipse(*img, c, {52, 52}, glm::vec4(1, 1, 0.9f, 0.9f));
  return img;
}

}  // namespace game::CardArt
