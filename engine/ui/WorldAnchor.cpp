/*
 * Projects a point of the target's frame to the screen on each late update and moves the widget
 * there, or hides its graphics when the point cannot be shown.
 */
#include "engine/ui/WorldAnchor.h"

#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

void WorldAnchor::Show(bool shown) {
  // Graphics are touched only when the state flips, not on every update.
  if (shown == shown_) return;
  shown_ = shown;
  for (Graphic* g : object().GetComponentsInChildren<Graphic>(true)) g->SetEnabled(shown);
}

void WorldAnchor::OnLateUpdate() {
  Camera* camera = Camera::main();
  Widget* widget = GetComponent<Widget>();
  if (!camera || !widget || !target || (hideWithTarget && !target->object().activeInHierarchy())) {
    Show(false);
    return;
  }
  const glm::vec3 world = target->TransformPoint(offset);
  const glm::vec3 toPoint = world - camera->transform().position();
  // A point behind the camera could still project into the window, so it is rejected before
  // projecting.
  if (glm::dot(toPoint, camera->transform().forward()) <= 0.0f || glm::length(toPoint) > maxDistance) {
    Show(false);
    return;
  }
  Canvas* canvas = widget->canvas();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  const glm::vec3 screen = camera->WorldToScreenPoint(world);
  // Anchored at the canvas's top-left corner, in canvas units.
  widget->anchorMin = widget->anchorMax = {0.0f, 0.0f};
  const float units = scale > 0 ? scale : 1.0f;
  glm::vec2 at = glm::vec2(screen.x, screen.y) / units;
  if (keepInWindow) {
    const glm::vec2 window = glm::vec2(Screen::width(), Screen::height()) / units;
    const glm::vec2 size = widget->sizeDelta;
    // The pivot's limits: a 200 x 40 widget with a centred pivot in a 1280 x 720 window stays
    // within 100 to 1180 and 20 to 700. If the widget is larger than the window, high is raised to
    // low and its top left stays visible.
    const glm::vec2 low = size * widget->pivot, high = window - size * (glm::vec2(1.0f) - widget->pivot);
    at = glm::clamp(at, low, glm::max(low, high));
  }
  widget->anchoredPosition = at;
  Show(true);
}

}  // namespace engine::ui
