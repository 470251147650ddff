#pragma once
// A text label in DejaVu Sans.
//
//   auto* cash = ui::Find<ui::Text>(scene, "HUD/Cash");
//   cash->text = "$" + ui::Format0_hash_hash(amount);
//   label->text = "Cost Price <color=#FF7600>$28.80</color>";   // rich text
//
// Markup (when richText is on): <color=#RRGGBB> or <color=#RRGGBBAA> ...
// </color>, and <b> ... </b> for bold; tags nest. Anything else that looks
// like a tag is shown as written. Lines break at '\n' and, with wrap, at
// spaces (a word longer than the line is broken where it must). Labels do
// not take pointer events unless raycastTarget is set.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Geometry.h"

namespace engine::ui {

enum class TextOverflow {
  Overflow,  // every line is drawn, also beyond the rect
  Truncate,  // lines that do not fit the rect's height are dropped
  Shrink,    // the font shrinks (down to minFontSize) until the text fits
};

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 24.0f;  // canvas units (1280 x 720 reference)
  float minFontSize = 10.0f;
  bool bold = false;
  bool richText = true;
  bool wrap = true;
  Alignment alignment = Alignment::TopLeft;
  TextOverflow overflow = TextOverflow::Overflow;
  float lineSpacing = 1.0f;

  void SetText(std::string value) { text = std::move(value); }
  // The text without its markup.
  std::string plainText() const;
  // Size of the text on one line per '\n' (no wrapping), canvas units.
  glm::vec2 PreferredSize();
  // After layout: lines drawn and the font size used (Shrink may lower it).
  int lineCount();
  float usedFontSize();

  struct PlacedGlyph {
    uint32_t codepoint;
    glm::vec2 pen;  // baseline position in the widget's frame
    glm::vec4 color;
    bool hasColor;  // false: the label's own colour
    bool bold;
  };
  // The glyphs as laid out for the widget's last size.
  const std::vector<PlacedGlyph>& glyphs();

  void BuildMesh(MeshBuilder& out, const Widget& widget) override;

 private:
  void Refresh(glm::vec2 size);
  struct Cache {
    std::string text;
    glm::vec2 size{-1.0f};
    float fontSize = 0;
    float minFontSize = 0;
    bool bold = false, richText = false, wrap = false;
    Alignment alignment = Alignment::TopLeft;
    TextOverflow overflow = TextOverflow::Overflow;
    float lineSpacing = 0;
    bool valid = false;
  } cache_;
  std::vector<PlacedGlyph> glyphs_;
  int lineCount_ = 0;
  float usedFontSize_ = 0;
};

}  // namespace engine::ui
