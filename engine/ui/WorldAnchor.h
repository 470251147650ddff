#pragma once
// Keeps a widget over a point of the world, as the main camera sees it: a
// price label over its shelf, a name over a character. The widget's graphics
// are hidden while the point is behind the camera or farther than maxDistance.
//
//   auto& anchor = label.object().AddComponent<engine::ui::WorldAnchor>();
//   anchor.target = shelf.transform();
//   anchor.offset = {0, 0.05f, 0.3f};   // in the target's own frame
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TransformRef.h"

namespace engine::ui {

class WorldAnchor : public Component {
 public:
  TransformRef target;
  glm::vec3 offset{0.0f};
  float maxDistance = 6.0f;
  // Slides the widget back inside the window when its point is near an edge,
  // so a label read at the side of the view is never cut off.
  bool keepInWindow = false;
  // Hidden also while the target's object is not shown (a sign on a part of
  // a building that is not up yet).
  bool hideWithTarget = false;

  void OnLateUpdate() override;

  bool isShown() const { return shown_; }

 private:
  void Show(bool shown);
  bool shown_ = true;
};

}  // namespace engine::ui
