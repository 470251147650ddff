/*
 * Loads TrueType files through stb_truetype, measures text from cached unscaled metrics and
 * rasterizes glyphs on demand into one atlas image that all fonts share. Measuring needs only the
 * font data, while Glyph also claims a cell in the atlas and keeps its uvs. A generation number
 * ties each font's glyph cache to the shared atlas: when the atlas starts over the number rises,
 * and a font whose number differs empties its cache at its next Glyph call.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/ProgramFolder.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine::ui {
namespace {

constexpr int kAtlasSize = 1024;
constexpr const char* kSystemFonts = "/usr/share/fonts/truetype/dejavu/";

// An installed game carries its fonts beside it; a build tree uses the system's.
std::string FontPath(const char* file) {
  std::filesystem::path own = engine::ProgramDataFolder() / "fonts" / file;
  std::error_code ec;
  // An empty data folder would turn the path into a relative one, searched in the working
  // directory, hence the check. Passing ec makes a failed lookup count as no file instead of
  // throwing.
  if (!engine::ProgramDataFolder().empty() && std::filesystem::is_regular_file(own, ec)) return own.string();
  return std::string(kSystemFonts) + file;
}

// Shelf packing into one atlas; when it is full it starts over and every
// font drops the glyphs it had placed there.
struct AtlasState {
  std::shared_ptr<engine::Image> image = engine::Image::Create(kAtlasSize, kAtlasSize, 0xffffff00u);
  int x = 0, y = 0, rowHeight = 0;
  uint64_t generation = 1;

  // Only alpha, the fourth byte of each pixel, is cleared, since glyphs are written to no other
  // channel. Raising the generation is what tells the other fonts that their uvs are stale.
  void Reset() {
    for (size_t i = 3; i < image->rgba.size(); i += 4) image->rgba[i] = 0;
    x = y = rowHeight = 0;
    ++generation;
    image->Touch();
  }
  // Top-left corner of a free w x h cell, or false when the atlas is full.
  bool Allocate(int w, int h, int& outX, int& outY) {
    // The extra 1 leaves an empty pixel to the right of and below each cell, so filtering does not
    // pick up a neighbour. The test comes before any change, so an oversized request leaves the
    // shelves as they were.
    if (w + 1 > kAtlasSize || h + 1 > kAtlasSize) return false;
    // No room left on this shelf: with x = 1000 and w = 30, 1031 exceeds 1024, so a new shelf
    // starts below the tallest cell of the old one.
    if (x + w + 1 > kAtlasSize) {
      x = 0;
      y += rowHeight + 1;
      rowHeight = 0;
    }
    if (y + h + 1 > kAtlasSize) return false;
    outX = x;
    outY = y;
    x += w + 1;
    rowHeight = std::max(rowHeight, h);
    return true;
  }
};

AtlasState& AtlasData() {
  static AtlasState state;
  return state;
}

}  // namespace

struct Font::Impl {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
};

Font& Font::Regular() {
  static Font font(FontPath("DejaVuSans.ttf"));
  return font;
}

Font& Font::Bold() {
  static Font font(FontPath("DejaVuSans-Bold.ttf"));
  return font;
}

const std::shared_ptr<engine::Image>& Font::Atlas() {
  return AtlasData().image;
}

uint64_t Font::atlasGeneration() {
  return AtlasData().generation;
}

int Font::RasterSize(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 4000);
  if (pixelSize <= 32) return pixelSize;
  // Steps of about 1/8 above that, so a text being scaled by a tween reuses a few sizes.
  int step = 4;
  while (pixelSize > step * 16) step *= 2;
  // Rounds to the nearest step: 100 gets step 8, as 4 * 16 = 64 is too small and 8 * 16 = 128 is
  // enough, and becomes 104.
  return (pixelSize + step / 2) / step * step;
}

// stb_truetype keeps a pointer into the file's bytes, so data must stay unchanged for as long as
// info is used.
Font::Font(const std::string& path) : impl_(std::make_unique<Impl>()), asciiAdvance_(128, -1) {
  std::ifstream file(path, std::ios::binary);
  if (file) impl_->data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  if (!impl_->data.empty()) {
    int offset = stbtt_GetFontOffsetForIndex(impl_->data.data(), 0);
    loaded_ = offset >= 0 && stbtt_InitFont(&impl_->info, impl_->data.data(), offset) != 0;
  }
  if (loaded_) {
    stbtt_GetFontVMetrics(&impl_->info, &ascent_, &descent_, &lineGap_);
    emScale_ = stbtt_ScaleForMappingEmToPixels(&impl_->info, 1.0f);
  } else {
    Log::Error("Font {} could not be loaded; text will not be drawn.", path);
    ascent_ = 800;
    descent_ = -200;
    lineGap_ = 0;
    emScale_ = 1.0f / 1000.0f;
  }
}

Font::~Font() = default;

int Font::GlyphIndex(uint32_t codepoint) {
  auto it = glyphIndex_.find(codepoint);
  if (it != glyphIndex_.end()) return it->second;
  int index = loaded_ ? stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codepoint)) : 0;
  glyphIndex_.emplace(codepoint, index);
  return index;
}

// Advances are cached in font units, so one entry serves every size. ASCII goes through a flat
// array instead of a hash lookup.
float Font::Advance(uint32_t codepoint, float size) {
  int advance = -1;
  if (codepoint < 128) advance = asciiAdvance_[codepoint];
  if (advance < 0) {
    auto it = advance_.find(codepoint);
    if (it != advance_.end()) {
      advance = it->second;
    } else {
      if (loaded_) {
        int lsb = 0;
        stbtt_GetGlyphHMetrics(&impl_->info, GlyphIndex(codepoint), &advance, &lsb);
      } else {
        advance = 500;
      }
      if (codepoint < 128)
        asciiAdvance_[codepoint] = advance;
      else
        advance_.emplace(codepoint, advance);
    }
  }
  return advance * Scale(size);
}

float Font::Kerning(uint32_t left, uint32_t right, float size) {
  if (!loaded_) return 0.0f;
  uint64_t key = (static_cast<uint64_t>(left) << 32) | right;
  auto it = kerning_.find(key);
  if (it == kerning_.end()) {
    float k =
        static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, GlyphIndex(left), GlyphIndex(right)));
    it = kerning_.emplace(key, k).first;
  }
  return it->second * Scale(size);
}

// The reference points into the glyph cache and stays valid until that cache is cleared, which a
// later Glyph call may do.
const GlyphImage& Font::Glyph(uint32_t codepoint, int pixelSize, int subpixel) {
  static const GlyphImage kEmpty;
  AtlasState& atlas = AtlasData();
  if (atlasGeneration_ != atlas.generation) {
    glyphs_.clear();
    atlasGeneration_ = atlas.generation;
  }
  pixelSize = std::clamp(pixelSize, 1, 4000);
  subpixel = std::clamp(subpixel, 0, kSubpixelSteps - 1);
  // Subpixel takes the low 4 bits, pixelSize the next 16 and the codepoint the rest; the clamps
  // above keep the fields from overlapping.
  uint64_t key = (static_cast<uint64_t>(codepoint) << 20) | (static_cast<uint64_t>(pixelSize) << 4) |
                 static_cast<uint64_t>(subpixel);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  if (!loaded_) return kEmpty;

  GlyphImage g;
  int glyph = GlyphIndex(codepoint);
  float scale = stbtt_ScaleForMappingEmToPixels(&impl_->info, static_cast<float>(pixelSize));
  float shift = static_cast<float>(subpixel) / kSubpixelSteps;
  int x0, y0, x1, y1;
  stbtt_GetGlyphBitmapBoxSubpixel(&impl_->info, glyph, scale, scale, shift, 0.0f, &x0, &y0, &x1, &y1);
  int w = x1 - x0, h = y1 - y0;
  int ax = 0, ay = 0;
  // A glyph without an outline, such as a space, takes no atlas room and is cached as empty.
  if (w > 0 && h > 0) {
    if (!atlas.Allocate(w, h, ax, ay)) {
      atlas.Reset();
      glyphs_.clear();
      // Taking the new generation now keeps the next call from clearing the glyph about to be
      // added.
      atlasGeneration_ = atlas.generation;
      if (!atlas.Allocate(w, h, ax, ay)) return glyphs_.emplace(key, g).first->second;  // too big: blank
    }
    std::vector<unsigned char> bitmap(static_cast<size_t>(w) * h);
    // The shift must match the one given for the box, or the bitmap would not fit its cell.
    stbtt_MakeGlyphBitmapSubpixel(&impl_->info, bitmap.data(), w, h, w, scale, scale, shift, 0.0f, glyph);
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col) atlas.image->Pixel(ax + col, ay + row)[3] = bitmap[row * w + col];
    atlas.image->Touch();
    g.empty = false;
    g.x0 = static_cast<float>(x0);
    g.y0 = static_cast<float>(y0);
    g.x1 = static_cast<float>(x1);
    g.y1 = static_cast<float>(y1);
    g.u0 = static_cast<float>(ax) / kAtlasSize;
    g.v0 = static_cast<float>(ay) / kAtlasSize;
    g.u1 = static_cast<float>(ax + w) / kAtlasSize;
    g.v1 = static_cast<float>(ay + h) / kAtlasSize;
  }
  return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine::ui
