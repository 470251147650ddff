#include "app/scenario/Placement.h"

#include <algorithm>
#include <cmath>

#include "engine/input/FirstPersonController.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/Shape.h"

namespace app::scenario {

using engine::SceneObject;

std::vector<engine::Shape*> SolidShapes(SceneObject& o) {
  std::vector<engine::Shape*> out;
  for (engine::Shape* s : o.GetComponentsInChildren<engine::Shape>())
    if (!s->isTrigger && s->isActiveAndEnabled()) out.push_back(s);
  return out;
}

glm::vec3 Centre(SceneObject& o) {
  for (engine::Shape* s : o.GetComponents<engine::Shape>())
    if (!s->isTrigger && s->isActiveAndEnabled()) return o.transform().TransformPoint(s->center);
  std::vector<engine::Shape*> shapes = SolidShapes(o);
  if (shapes.empty()) return o.transform().position();
  glm::vec3 sum(0.0f);
  for (engine::Shape* s : shapes) sum += s->transform().TransformPoint(s->center);
  return sum / static_cast<float>(shapes.size());
}

float Reach(SceneObject& o, glm::vec3 dir) {
  float reach = 0.0f;
  for (engine::Shape* s : SolidShapes(o)) {
    auto* box = dynamic_cast<engine::BoxShape*>(s);
    if (!box) continue;
    engine::Transform& t = box->transform();
    const glm::vec3 half = box->size * t.lossyScale() * 0.5f;
    const float support = std::abs(glm::dot(dir, t.right())) * half.x +
                          std::abs(glm::dot(dir, t.up())) * half.y +
                          std::abs(glm::dot(dir, t.forward())) * half.z;
    reach = std::max(reach, glm::dot(t.TransformPoint(box->center) - o.transform().position(), dir) + support);
  }
  return reach;
}

bool AimAt(engine::FirstPersonController& controller, glm::vec3 target) {
  SceneObject* eyes = controller.camera();
  const glm::vec3 eye =
      eyes ? eyes->transform().position() : controller.transform().position() + glm::vec3(0, 1.6f, 0);
  const glm::vec3 to = target - eye;
  if (glm::length(to) < 1e-4f) return false;
  const glm::vec3 d = glm::normalize(to);
  controller.SetLook(glm::degrees(std::atan2(-d.x, -d.z)), glm::degrees(std::asin(glm::clamp(d.y, -1.0f, 1.0f))));
  return true;
}

Stand StandBefore(SceneObject& target, glm::vec3 middle, float standOff) {
  const glm::vec3 at = target.transform().position();
  glm::vec3 front = target.transform().TransformDirection({0, 0, 1});
  front.y = 0;
  if (glm::length(front) < 1e-3f) front = {0, 0, 1};
  front = glm::normalize(front);
  const glm::vec2 flatAt(at.x, at.z), flatMiddle(middle.x, middle.z);
  const glm::vec2 ahead = flatAt + glm::vec2(front.x, front.z) * standOff;
  if (glm::distance(ahead, flatMiddle) > glm::distance(flatAt, flatMiddle) &&
      glm::distance(flatAt, flatMiddle) > 1e-3f) {
    glm::vec2 in = glm::normalize(flatMiddle - flatAt);
    front = {in.x, 0, in.y};
  }
  return {at + front * (Reach(target, front) + standOff), front};
}

}  // namespace app::scenario
