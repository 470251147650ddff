#pragma once
// The root of a UI tree: every Widget under a Canvas object is laid out over
// the whole window and drawn over the world, canvases in sortOrder (higher on top).
//
// Scaling: the layout is authored for referenceResolution (1280 x 720,
// landscape) and scaled to the window. matchWidthOrHeight blends between fitting the width (0) and the
// height (1); the default 1 keeps vertical sizes fixed, so wider phones get
// more room at the sides rather than smaller buttons. `expand` (the default,
// which overrides the match) keeps the canvas never narrower or shorter than
// the reference: a window of a narrower shape (4:3) fits its width instead and
// gains room above and below, so what is laid out side by side in 1280 units
// never overlaps.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine::ui {

class Canvas : public Component {
 public:
  glm::vec2 referenceResolution{1280.0f, 720.0f};
  float matchWidthOrHeight = 1.0f;
  bool expand = true;
  int sortOrder = 0;

  // Window pixels per canvas unit for this window size.
  float ScaleFactorFor(int screenWidth, int screenHeight) const;
  float scaleFactor() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace engine::ui
