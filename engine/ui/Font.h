#pragma once
// DejaVu Sans (regular and bold) through stb_truetype: metrics for layout and
// glyphs rasterized on demand into one shared atlas image. Sizes are em sizes.
// A missing font file is logged once; text then measures with a fixed advance
// and draws nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Image.h"

namespace engine::ui {

struct GlyphImage {
  // Offsets from the pen on the baseline, in pixels (y down), and the atlas uvs.
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  bool empty = true;
};

class Font {
 public:
  static Font& Regular();
  static Font& Bold();
  // White glyphs with coverage in alpha; its version changes when glyphs are added.
  static const std::shared_ptr<engine::Image>& Atlas();
  // Changes when a full atlas starts over; glyphs taken before that are stale.
  static uint64_t atlasGeneration();
  // The pixel size a glyph wanted at pixelSize is rasterized at: exact for
  // small sizes, rounded to a few steps for large ones (the quad then scales).
  static int RasterSize(int pixelSize);

  bool isLoaded() const { return loaded_; }
  float Advance(uint32_t codepoint, float size);
  float Kerning(uint32_t left, uint32_t right, float size);
  float Ascent(float size) const { return ascent_ * Scale(size); }
  float Descent(float size) const { return descent_ * Scale(size); }  // negative
  float LineHeight(float size) const { return (ascent_ - descent_ + lineGap_) * Scale(size); }
  // Pen positions are kept to this fraction of a pixel across a line, so
  // small text keeps even spacing while every glyph stays on the pixel grid.
  static constexpr int kSubpixelSteps = 4;
  // Rasterizes the glyph at this pixel size, shifted right by
  // subpixel / kSubpixelSteps of a pixel, the first time it is asked for.
  const GlyphImage& Glyph(uint32_t codepoint, int pixelSize, int subpixel = 0);

  explicit Font(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

 private:
  struct Impl;
  float Scale(float size) const { return size * emScale_; }
  int GlyphIndex(uint32_t codepoint);

  std::unique_ptr<Impl> impl_;
  bool loaded_ = false;
  float emScale_ = 0.0f;  // scale for an em of 1
  int ascent_ = 0, descent_ = 0, lineGap_ = 0;
  std::unordered_map<uint32_t, int> glyphIndex_;
  std::vector<int> asciiAdvance_;  // unscaled, -1 until known
  std::unordered_map<uint32_t, int> advance_;
  std::unordered_map<uint64_t, float> kerning_;  // unscaled
  std::unordered_map<uint64_t, GlyphImage> glyphs_;
  uint64_t atlasGeneration_ = 0;
};

}  // namespace engine::ui
