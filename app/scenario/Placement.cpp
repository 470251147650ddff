#include "app/scenario/Placement.h"

#include <algorithm>
#include <cmath>

#include "app/scenario/Driver.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/camera/VirtualCamera.h"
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
    reach =
        std::max(reach, glm::dot(t.TransformPoint(box->center) - o.transform().position(), dir) + support);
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
  controller.SetLook(glm::degrees(std::atan2(-d.x, -d.z)),
                     glm::degrees(std::asin(glm::clamp(d.y, -1.0f, 1.0f))));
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

std::unique_ptr<FirstPersonPlacement> FirstPersonPlacement::Find(engine::Scene& scene) {
  SceneObject* body = scene.Find("Player");
  auto* controller = body ? body->GetComponent<engine::FirstPersonController>() : nullptr;
  if (!controller) return nullptr;
  return std::make_unique<FirstPersonPlacement>(*body, *controller);
}

FirstPersonPlacement::FirstPersonPlacement(SceneObject& body, engine::FirstPersonController& controller)
    : body_(body), controller_(controller) {}

Outcome FirstPersonPlacement::Look(Driver& driver, glm::vec3 point) {
  if (AimAt(controller_, point)) driver.Frames(2);
  return Outcome::Done();
}

Outcome FirstPersonPlacement::Goto(Driver& driver, SceneObject& target, float settleSeconds) {
  glm::vec3 middle(0.0f);
  if (SceneObject* room = driver.scene().Find("Room")) middle = room->transform().position();
  const Stand stand = StandBefore(target, middle, kStandOff);
  const float y = body_.transform().position().y;
  body_.transform().SetPosition({stand.position.x, y, stand.position.z});
  controller_.SetLook(glm::degrees(std::atan2(stand.facing.x, stand.facing.z)), 0.0f);
  driver.Seconds(settleSeconds);
  return Look(driver, Centre(target));
}

void FirstPersonPlacement::StandAt(Driver& driver, glm::vec3 feet, glm::vec3 target, float settleSeconds) {
  body_.transform().SetPosition({feet.x, body_.transform().position().y, feet.z});
  driver.Seconds(settleSeconds);
  Look(driver, target);
}

namespace {

// What the view hangs from: the live virtual camera the main camera follows,
// else the main camera; the top of its hierarchy is what moves.
engine::Transform* ViewOf(engine::Scene& scene) {
  engine::Transform* view = nullptr;
  engine::CameraRegistry* cameras = engine::CameraRegistry::Current();
  if (engine::VirtualCamera* live = cameras ? cameras->live() : nullptr; live && &live->scene() == &scene)
    view = &live->transform();
  else if (engine::Camera* camera = engine::Camera::main(); camera && &camera->scene() == &scene)
    view = &camera->transform();
  return view;
}

}  // namespace

std::unique_ptr<OverheadPlacement> OverheadPlacement::Find(engine::Scene& scene) {
  engine::Transform* view = ViewOf(scene);
  if (!view || view->forward().y > -std::sin(glm::radians(kMinDownDegrees))) return nullptr;
  engine::Transform* rig = view;
  while (rig->parent()) rig = rig->parent();
  return std::make_unique<OverheadPlacement>(*view, rig->object());
}

Outcome OverheadPlacement::Look(Driver& driver, glm::vec3 point) {
  const glm::vec3 eye = view_.position();
  const glm::vec3 forward = view_.forward();
  if (forward.y >= -1e-3f) return Outcome::Refused("the camera does not look down");
  // Where the view's middle meets the point's height, moved onto the point.
  const float along = (point.y - eye.y) / forward.y;
  glm::vec3 shift = point - (eye + forward * along);
  shift.y = 0;
  if (glm::length(shift) < 1e-3f) return Outcome::Done();
  rig_.transform().SetPosition(rig_.transform().position() + shift);
  driver.Frames(2);
  return Outcome::Done();
}

Outcome OverheadPlacement::Goto(Driver& driver, SceneObject& target, float settleSeconds) {
  Outcome looked = Look(driver, Centre(target));
  driver.Seconds(settleSeconds);
  return looked;
}

std::unique_ptr<Placement> PlacementFor(engine::Scene& scene) {
  if (auto fp = FirstPersonPlacement::Find(scene)) return fp;
  if (auto overhead = OverheadPlacement::Find(scene)) return overhead;
  return nullptr;
}

}  // namespace app::scenario
