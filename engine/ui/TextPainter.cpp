/*
 * Turns UTF-8 text into code points and blends their glyphs from the font atlas into an image on
 * the CPU. PaintText first measures the line with PaintedWidth to find its left end, then walks
 * the same kerning and advances, so both must keep the same pen arithmetic. Each covered pixel
 * takes its opacity from the atlas's alpha channel.
 */
#include "engine/ui/TextPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/Font.h"

namespace engine::ui {

namespace {

std::vector<uint32_t> Codepoints(std::string_view s) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The lead byte tells how many bytes follow; -1 marks a byte that cannot start a character.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A bad lead byte or a sequence cut off by the end of the string yields one '?' and skips one
    // byte, so decoding goes on and never reads past the end.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
      out.push_back('?');
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits, then adds six per following byte: C3 A9 gives 3, then 3
    // * 64 + 0x29 = 0xE9.
    uint32_t cp = extra == 0 ? c : c & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

}  // namespace

float PaintedWidth(std::string_view utf8, int pixelSize, bool bold) {
  Font& font = bold ? Font::Bold() : Font::Regular();
  const auto cps = Codepoints(utf8);
  float x = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    if (i > 0) x += font.Kerning(cps[i - 1], cps[i], static_cast<float>(pixelSize));
    x += font.Advance(cps[i], static_cast<float>(pixelSize));
  }
  return x;
}

void PaintText(engine::Image& image, std::string_view utf8, glm::vec2 baselineCentre, int pixelSize,
               glm::vec4 colour, bool bold) {
  if (image.rgba.empty() || pixelSize < 1) return;
  Font& font = bold ? Font::Bold() : Font::Regular();
  const int raster = Font::RasterSize(pixelSize);
  // Glyph boxes are in pixels of the raster size, so they are scaled to the requested size;
  // advances and kerning are asked for at that size directly.
  const float scale = static_cast<float>(pixelSize) / static_cast<float>(raster);
  const auto cps = Codepoints(utf8);
  float pen = std::round(baselineCentre.x - PaintedWidth(utf8, pixelSize, bold) / 2);
  const float baseline = std::round(baselineCentre.y);
  for (size_t i = 0; i < cps.size(); ++i) {
    if (i > 0) pen += font.Kerning(cps[i - 1], cps[i], static_cast<float>(pixelSize));
    const GlyphImage& g = font.Glyph(cps[i], raster);
    // The atlas may have grown while the glyph was drawn into it.
    const std::shared_ptr<engine::Image>& atlas = Font::Atlas();
    if (!g.empty && atlas && !atlas->rgba.empty()) {
      // Rounding outwards keeps partly covered edge pixels in the box.
      const int x0 = static_cast<int>(std::floor(pen + g.x0 * scale)),
                x1 = static_cast<int>(std::ceil(pen + g.x1 * scale));
      const int y0 = static_cast<int>(std::floor(baseline + g.y0 * scale)),
                y1 = static_cast<int>(std::ceil(baseline + g.y1 * scale));
      for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x) {
          // Samples at the pixel's centre: in a box 4 pixels wide the first pixel reads 0.125 of
          // the way across the glyph.
          const float u =
              g.u0 + (g.u1 - g.u0) * ((static_cast<float>(x - x0) + 0.5f) / static_cast<float>(x1 - x0));
          const float v =
              g.v0 + (g.v1 - g.v0) * ((static_cast<float>(y - y0) + 0.5f) / static_cast<float>(y1 - y0));
          const int ax =
              std::clamp(static_cast<int>(u * static_cast<float>(atlas->width)), 0, atlas->width - 1);
          const int ay =
              std::clamp(static_cast<int>(v * static_cast<float>(atlas->height)), 0, atlas->height - 1);
          const float a =
              colour.a * atlas->rgba[(static_cast<size_t>(ay) * atlas->width + ax) * 4 + 3] / 255.0f;
          if (a <= 0) continue;
          uint8_t* p = image.Pixel(x, y);
          for (int c = 0; c < 3; ++c)
            p[c] = static_cast<uint8_t>(std::lround(p[c] * (1 - a) + 255.0f * colour[c] * a));
          // Keeps the larger alpha, so text never makes an opaque picture see-through.
          p[3] = std::max<uint8_t>(p[3], static_cast<uint8_t>(std::lround(255 * a)));
        }
    }
    pen += font.Advance(cps[i], static_cast<float>(pixelSize));
  }
  image.Touch();
}

}  // namespace engine::ui
