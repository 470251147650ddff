/*
 * Turns a label's string into textured quads. Parse reads the markup into an array of styled
 * characters, BreakLines cuts that into lines, and Refresh picks the font size and places the
 * glyphs in the widget's frame. BuildMesh then maps them to the window and looks up their atlas
 * images. Refresh keeps its result until the size or a layout field changes; the label's own
 * colour and the window transform are applied at mesh time and need no new layout.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
namespace {

struct Char {
  uint32_t cp;
  glm::vec4 color;
  bool hasColor;
  bool bold;
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes #RRGGBB or #RRGGBBAA, bare or in matching quotes, and writes out only on success. Six
// digits leave alpha at 1. For example, #FF7600 gives 255/255 = 1, 118/255 = 0.46 and 0.
bool ParseHexColor(std::string_view s, glm::vec4& out) {
  if (!s.empty() && (s.front() == '"' || s.front() == '\'') && s.size() >= 2 && s.back() == s.front())
    s = s.substr(1, s.size() - 2);
  if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) return false;
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    c[k] = (hi * 16 + lo) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// One code point from UTF-8; a broken byte reads as U+FFFD.
uint32_t DecodeUtf8(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : -1;
  if (extra < 0) return 0xfffd;
  // The mask keeps the lead byte's payload: five, four or three bits for one, two or three extra
  // bytes. E2 82 AC gives 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 8364, the euro sign.
  uint32_t cp = c & (0x3f >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so a cut sequence costs one U+FFFD and the next
    // character still decodes.
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xc0) != 0x80) return 0xfffd;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3f);
  }
  return cp;
}

void EncodeUtf8(uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xc0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xe0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
  } else {
    out.push_back(static_cast<char>(0xf0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3f)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3f)));
  }
}

// Open colours form a stack and open bold tags a count, so closing one brings back the outer
// style. A surplus closing tag changes nothing but is still swallowed.
std::vector<Char> Parse(const std::string& text, bool rich, bool bold) {
  std::vector<Char> out;
  out.reserve(text.size());
  std::vector<glm::vec4> colors;
  int boldDepth = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (rich && text[i] == '<') {
      size_t close = text.find('>', i + 1);
      if (close != std::string::npos) {
        std::string_view tag(text.data() + i + 1, close - i - 1);
        bool known = true;
        glm::vec4 c;
        if (tag == "b")
          ++boldDepth;
        else if (tag == "/b")
          boldDepth = std::max(0, boldDepth - 1);
        else if (tag == "/color") {
          if (!colors.empty()) colors.pop_back();
        } else if (tag.substr(0, 6) == "color=" && ParseHexColor(tag.substr(6), c))
          colors.push_back(c);
        else
          known = false;
        if (known) {
          i = close + 1;
          continue;
        }
      }
    }
    uint32_t cp = DecodeUtf8(text, i);
    if (cp == '\r') continue;
    out.push_back({cp, colors.empty() ? glm::vec4(1.0f) : colors.back(), !colors.empty(), bold || boldDepth > 0});
  }
  return out;
}

// A half-open range [begin, end) into the character array; the '\n' or space that ended the line,
// if any, lies outside it.
struct Line {
  int begin, end;
  float width;
};

Font& FontOf(const Char& c) { return c.bold ? Font::Bold() : Font::Regular(); }

// Kerning applies only between neighbours of one face, and not before the first character.
// BreakLines and Refresh follow the same rule; if they differed, aligned lines would not match
// their measured widths.
float Measure(const std::vector<Char>& chars, int begin, int end, float size) {
  float x = 0;
  for (int i = begin; i < end; ++i) {
    Font& f = FontOf(chars[i]);
    if (i > begin && chars[i - 1].bold == chars[i].bold) x += f.Kerning(chars[i - 1].cp, chars[i].cp, size);
    x += f.Advance(chars[i].cp, size);
  }
  return x;
}

// Greedy line breaking: at '\n', and with a width limit at the last space (or mid-word if none).
std::vector<Line> BreakLines(const std::vector<Char>& chars, float size, float maxWidth, bool wrap) {
  std::vector<Line> lines;
  int n = static_cast<int>(chars.size());
  int start = 0, lastSpace = -1;
  float x = 0, widthAtSpace = 0;
  for (int i = 0; i < n; ++i) {
    const Char& c = chars[i];
    if (c.cp == '\n') {
      lines.push_back({start, i, x});
      start = i + 1;
      x = 0;
      lastSpace = -1;
      continue;
    }
    Font& f = FontOf(c);
    float kern = i > start && chars[i - 1].bold == c.bold ? f.Kerning(chars[i - 1].cp, c.cp, size) : 0.0f;
    float adv = f.Advance(c.cp, size);
    // A space does not trigger a wrap, so trailing spaces may hang past the limit. The i > start
    // test lets a character wider than the limit have its own line instead of leaving an empty one
    // before it.
    if (wrap && c.cp != ' ' && i > start && x + kern + adv > maxWidth) {
      if (lastSpace >= start) {
        // The space is left out of both lines. With 10-unit letters and spaces, no kerning and a
        // limit of 35, "aa bb" reaches 40 at the first b: the line {0, 2} of width 20 is pushed
        // and the next starts at 3.
        lines.push_back({start, lastSpace, widthAtSpace});
        start = lastSpace + 1;
        x = Measure(chars, start, i, size);
      } else {
        lines.push_back({start, i, x});
        start = i;
        x = 0;
      }
      lastSpace = -1;
      kern = i > start && chars[i - 1].bold == c.bold ? f.Kerning(chars[i - 1].cp, c.cp, size) : 0.0f;
    }
    if (c.cp == ' ') {
      lastSpace = i;
      widthAtSpace = x;
    }
    x += kern + adv;
  }
  // Always runs, so empty text is one line of zero width and a final '\n' adds an empty line.
  lines.push_back({start, n, x});
  return lines;
}

}  // namespace

std::string Text::plainText() const {
  std::string out;
  for (const Char& c : Parse(text, richText, false)) EncodeUtf8(c.cp, out);
  return out;
}

glm::vec2 Text::PreferredSize() {
  auto chars = Parse(text, richText, bold);
  auto lines = BreakLines(chars, fontSize, 0.0f, false);
  float w = 0;
  for (auto& l : lines) w = std::max(w, l.width);
  return {w, lines.size() * Font::Regular().LineHeight(fontSize) * lineSpacing};
}

int Text::lineCount() {
  if (auto* w = widget()) Refresh(w->size());
  return lineCount_;
}

float Text::usedFontSize() {
  if (auto* w = widget()) Refresh(w->size());
  return usedFontSize_;
}

const std::vector<Text::PlacedGlyph>& Text::glyphs() {
  if (auto* w = widget()) Refresh(w->size());
  return glyphs_;
}

void Text::Refresh(glm::vec2 size) {
  // A field that affects layout must appear in this test and, in the order of Cache's members, in
  // the assignment below; one left out would leave stale glyphs after it changes.
  if (cache_.valid && text == cache_.text && size == cache_.size && fontSize == cache_.fontSize &&
      minFontSize == cache_.minFontSize && bold == cache_.bold && richText == cache_.richText &&
      wrap == cache_.wrap && alignment == cache_.alignment && overflow == cache_.overflow &&
      lineSpacing == cache_.lineSpacing)
    return;
  cache_ = Cache{text, size, fontSize, minFontSize, bold, richText, wrap, alignment, overflow, lineSpacing, true};

  auto chars = Parse(text, richText, bold);
  Font& regular = Font::Regular();
  float fs = std::max(fontSize, 0.0f);
  auto lineHeight = [&](float s) { return regular.LineHeight(s) * lineSpacing; };
  std::vector<Line> lines = BreakLines(chars, fs, size.x, wrap);
  if (overflow == TextOverflow::Shrink) {
    auto fits = [&](const std::vector<Line>& ls, float s) {
      if (ls.size() * lineHeight(s) > size.y + 0.01f) return false;
      for (auto& l : ls)
        if (l.width > size.x + 0.01f) return false;
      return true;
    };
    if (!fits(lines, fs)) {
      // Largest whole size that fits, by halving the interval.
      int lo = static_cast<int>(std::floor(std::min(minFontSize, fs))), hi = static_cast<int>(std::floor(fs));
      while (lo < hi) {
        // Rounding up makes lo = mid always advance, so the loop ends. From 10 to 24 the first try
        // is 17: if it fits, lo is 17, otherwise hi is 16. If nothing fits, the lower bound is
        // used anyway.
        int mid = (lo + hi + 1) / 2;
        if (fits(BreakLines(chars, static_cast<float>(mid), size.x, wrap), static_cast<float>(mid)))
          lo = mid;
        else
          hi = mid - 1;
      }
      fs = static_cast<float>(std::max(lo, 1));
      lines = BreakLines(chars, fs, size.x, wrap);
    }
  }
  float lh = lineHeight(fs);
  int shown = static_cast<int>(lines.size());
  if (overflow == TextOverflow::Truncate)
    shown = std::min(shown, static_cast<int>(std::floor((size.y + 0.01f) / std::max(lh, 1e-6f))));
  glm::vec2 align = AlignmentPoint(alignment);
  float top = (size.y - shown * lh) * align.y;
  // Half of the height that lineSpacing adds goes above the text and half below.
  float ascent = regular.Ascent(fs) + (lh - regular.LineHeight(fs)) * 0.5f;

  glyphs_.clear();
  for (int k = 0; k < shown; ++k) {
    const Line& line = lines[k];
    float x = (size.x - line.width) * align.x;
    float baseline = top + k * lh + ascent;
    for (int i = line.begin; i < line.end; ++i) {
      const Char& c = chars[i];
      Font& f = FontOf(c);
      if (i > line.begin && chars[i - 1].bold == c.bold) x += f.Kerning(chars[i - 1].cp, c.cp, fs);
      if (c.cp != ' ' && c.cp != '\t') glyphs_.push_back({c.cp, {x, baseline}, c.color, c.hasColor, c.bold});
      x += f.Advance(c.cp, fs);
    }
  }
  lineCount_ = shown;
  usedFontSize_ = fs;
}

void Text::BuildMesh(MeshBuilder& out, const Widget& widget) {
  Refresh(widget.size());
  glm::vec4 base = drawColor();
  if (glyphs_.empty() || base.a <= 0.0f) return;
  const Affine2& m = widget.toWindow();
  int wanted = static_cast<int>(std::lround(usedFontSize_ * m.ScaleX()));
  if (wanted < 1) return;
  int pixelSize = Font::RasterSize(wanted);
  // Glyph images are measured in raster pixels; this turns them into canvas units. A 24-unit font
  // rasterized at 36 pixels gives 0.667.
  float unitsPerPixel = usedFontSize_ / pixelSize;
  // Upright text at its raster size lands on whole pixels, so it stays crisp.
  bool snap = pixelSize == wanted && m.IsAxisAligned() && m.a > 0 && std::abs(m.a - m.d) < 1e-4f;
  const auto& atlas = Font::Atlas();
  for (const PlacedGlyph& g : glyphs_) {
    Font& f = g.bold ? Font::Bold() : Font::Regular();
    // A markup colour replaces the label's own but still takes the state tint and fades with the
    // label's alpha.
    glm::vec4 col = g.hasColor ? glm::vec4(glm::vec3(g.color) * glm::vec3(stateTint), g.color.a * base.a) : base;
    if (snap) {
      // Whole pixels down, quarter pixels across (the glyph is rasterized with that shift).
      glm::vec2 pen = m.Apply(g.pen);
      float x = std::floor(pen.x);
      int sub = static_cast<int>(std::lround((pen.x - x) * Font::kSubpixelSteps));
      // The fraction can round up to a whole pixel: with four steps, 10.9 gives lround(3.6) = 4,
      // which becomes pixel 11 with no shift.
      if (sub == Font::kSubpixelSteps) {
        x += 1.0f;
        sub = 0;
      }
      const GlyphImage& img = f.Glyph(g.codepoint, pixelSize, sub);
      if (img.empty) continue;
      glm::vec2 at{x, std::round(pen.y)};
      glm::vec2 p[4] = {at + glm::vec2(img.x0, img.y0), at + glm::vec2(img.x1, img.y0), at + glm::vec2(img.x1, img.y1),
                        at + glm::vec2(img.x0, img.y1)};
      glm::vec2 uv[4] = {{img.u0, img.v0}, {img.u1, img.v0}, {img.u1, img.v1}, {img.u0, img.v1}};
      out.Quad(atlas, p, uv, col);
      continue;
    }
    const GlyphImage& img = f.Glyph(g.codepoint, pixelSize);
    if (img.empty) continue;
    out.Rect(atlas, m, g.pen + glm::vec2(img.x0, img.y0) * unitsPerPixel,
             g.pen + glm::vec2(img.x1, img.y1) * unitsPerPixel, {img.u0, img.v0}, {img.u1, img.v1}, col);
  }
}

}  // namespace engine::ui
