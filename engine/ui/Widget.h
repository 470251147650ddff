#pragma once
// The rectangle of a UI scene object, placed inside its parent's rectangle.
//
// Units are canvas units (the canvas's reference resolution, 1280 x 720 by default), x right and
// y DOWN, like the window. The anchors are fractions of the parent's rect
// ((0,0) its top left, (1,1) its bottom right); the pivot is a fraction of this
// rect. anchoredPosition is where the pivot sits relative to the anchor point,
// and sizeDelta is the size beyond the span of the anchors (with both anchors
// at one point it is simply the size).
//
// The object's Transform also counts: its local position (x, y) adds to the
// anchored position, its local scale scales about the pivot and its rotation
// about z turns about the pivot, so move/scale/turn tweens work on widgets too.
// An object without a Widget passes its parent's rect on to its children.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Geometry.h"

namespace engine::ui {

class Canvas;

class Widget : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};
  // Children drawn and hit only inside this rect (scroll views set it).
  bool clipsChildren = false;
  // Layout groups leave this one where it is.
  bool ignoreLayout = false;

  // Anchors, pivot and position at one alignment point of the parent, with a fixed size.
  void Place(Alignment alignment, glm::vec2 position, glm::vec2 size);
  // Fills the parent minus margins (canvas units).
  void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
  // Sets the size the rect gets from its current anchors and the last known parent size.
  void SetSize(glm::vec2 size);

  // Results of the last layout (UiSystem lays out every frame, and before each pointer event).
  bool isLaidOut() const;
  // Bounds in window pixels.
  Rect rect() const;
  // Size in this widget's own units.
  glm::vec2 size() const { return size_; }
  glm::vec2 parentSize() const { return parentSize_; }
  const Affine2& toWindow() const { return toWindow_; }
  // A window point in this widget's frame (origin at its top-left corner), false if squashed.
  bool WindowToLocal(glm::vec2 window, glm::vec2& local) const;
  bool ContainsWindowPoint(glm::vec2 window) const;
  // The clip rect the widget was drawn with, window pixels.
  const Rect& clip() const { return clip_; }
  Canvas* canvas() const;

 private:
  friend class UiSystem;
  Affine2 toWindow_;
  Affine2 fromWindow_;
  bool invertible_ = false;
  glm::vec2 size_{0.0f};
  glm::vec2 parentSize_{0.0f};
  Rect clip_;
  uint64_t layoutStamp_ = 0;
};

}  // namespace engine::ui
