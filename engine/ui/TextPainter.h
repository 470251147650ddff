#pragma once
// Text drawn into a picture (a poster, a caption burnt into an image), with
// the UI's fonts: one line, centred on a point of its baseline.
//
//   engine::ui::PaintText(*poster, "The Lantern Keeper", {320, 330}, 36, {1, 1, 1, 1}, /*bold=*/true);
#include <glm/glm.hpp>
#include <string_view>

#include "engine/core/Image.h"

namespace engine::ui {

// The line's width in pixels at that size.
float PaintedWidth(std::string_view utf8, int pixelSize, bool bold);
// Blends the glyphs over the picture; what falls outside it is left out.
void PaintText(engine::Image& image, std::string_view utf8, glm::vec2 baselineCentre, int pixelSize,
               glm::vec4 colour, bool bold);

}  // namespace engine::ui
