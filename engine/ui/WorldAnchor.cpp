#include "engine/ui/WorldAnchor.h"

#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

void WorldAnchor::Show(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  for (Graphic* g : object().GetComponentsInChildren<Graphic>(true)) g->SetEnabled(shown);
}

void WorldAnchor::OnLateUpdate() {
  Camera* camera = Camera::main();
  Widget* widget = GetComponent<Widget>();
  if (!camera || !widget || !target) {
    Show(false);
    return;
  }
  const glm::vec3 world = target->TransformPoint(offset);
  const glm::vec3 toPoint = world - camera->transform().position();
  if (glm::dot(toPoint, camera->transform().forward()) <= 0.0f || glm::length(toPoint) > maxDistance) {
    Show(false);
    return;
  }
  Canvas* canvas = widget->canvas();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  const glm::vec3 screen = camera->WorldToScreenPoint(world);
  // Anchored at the canvas's top-left corner, in canvas units.
  widget->anchorMin = widget->anchorMax = {0.0f, 0.0f};
  widget->anchoredPosition = glm::vec2(screen.x, screen.y) / (scale > 0 ? scale : 1.0f);
  Show(true);
}

}  // namespace engine::ui
