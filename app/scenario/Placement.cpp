/*
 * Puts the player, or the overhead camera, where a script asks and turns the view onto a target.
 * PlacementFor picks the kind that fits the scene; both kinds then set transforms directly and let
 * the driver run frames so that the game catches up. The free functions supply the geometry:
 * Centre and AimPoint say what to look at, Reach and StandBefore where to stand, and AimAt turns a
 * point into yaw and pitch. Placements hold references into the scene, so they must be dropped
 * before that scene goes.
 */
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
#include "engine/ui/Widget.h"
#include "engine/ui/WorldAnchor.h"

namespace app::scenario {

using engine::SceneObject;

std::vector<engine::Shape*> SolidShapes(SceneObject& o) {
  std::vector<engine::Shape*> out;
  for (engine::Shape* s : o.GetComponentsInChildren<engine::Shape>())
    if (!s->isTrigger && s->isActiveAndEnabled()) out.push_back(s);
  return out;
}

glm::vec3 Centre(SceneObject& o) {
  // The order of fallbacks matters: the object's own solid shape, then the average over its solid
  // shapes and its children's, then its own trigger volume, and last its bare position.
  for (engine::Shape* s : o.GetComponents<engine::Shape>())
    if (!s->isTrigger && s->isActiveAndEnabled()) return o.transform().TransformPoint(s->center);
  std::vector<engine::Shape*> shapes = SolidShapes(o);
  // A studio character has only its pick volume: its middle is what a finger
  // touches, where its feet are on the ground's edge of it.
  if (shapes.empty())
    for (engine::Shape* s : o.GetComponents<engine::Shape>())
      if (s->isActiveAndEnabled()) return o.transform().TransformPoint(s->center);
  if (shapes.empty()) return o.transform().position();
  glm::vec3 sum(0.0f);
  for (engine::Shape* s : shapes) sum += s->transform().TransformPoint(s->center);
  return sum / static_cast<float>(shapes.size());
}

namespace {

// The anchor keeping a widget, or the panel it sits on, over the world.
engine::ui::WorldAnchor* AnchorOf(SceneObject& o) {
  for (engine::Transform* t = &o.transform(); t; t = t->parent())
    if (auto* anchor = t->object().GetComponent<engine::ui::WorldAnchor>(); anchor && anchor->target)
      return anchor;
  return nullptr;
}

}  // namespace

std::optional<glm::vec3> AimPoint(SceneObject& o) {
  if (engine::ui::WorldAnchor* anchor = AnchorOf(o)) return anchor->target->TransformPoint(anchor->offset);
  // This test must follow the anchor's, since a world-anchored label is a widget too.
  if (o.GetComponent<engine::ui::Widget>()) return std::nullopt;
  return Centre(o);
}

SceneObject& Standing(SceneObject& o) {
  engine::ui::WorldAnchor* anchor = AnchorOf(o);
  return anchor ? anchor->target->object() : o;
}

float Reach(SceneObject& o, glm::vec3 dir) {
  // Starting at 0 means that shapes lying wholly behind the position do not make the reach
  // negative. Shapes other than boxes add nothing.
  float reach = 0.0f;
  for (engine::Shape* s : SolidShapes(o)) {
    auto* box = dynamic_cast<engine::BoxShape*>(s);
    if (!box) continue;
    engine::Transform& t = box->transform();
    const glm::vec3 half = box->size * t.lossyScale() * 0.5f;
    // Half the box's extent along dir, whatever its turn. An unturned box 0.5 deep gives 0.25
    // along +Z; with its centre 0.1 ahead of the object's position, the reach is 0.35.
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
  // Without a camera the eye is taken to be 1.6 above the body's position.
  const glm::vec3 eye =
      eyes ? eyes->transform().position() : controller.transform().position() + glm::vec3(0, 1.6f, 0);
  const glm::vec3 to = target - eye;
  if (glm::length(to) < 1e-4f) return false;
  const glm::vec3 d = glm::normalize(to);
  // Yaw 0 looks along -Z, hence the minus signs: a target towards +X gives -90. The clamp keeps
  // rounding from pushing asin out of its domain.
  controller.SetLook(glm::degrees(std::atan2(-d.x, -d.z)),
                     glm::degrees(std::asin(glm::clamp(d.y, -1.0f, 1.0f))));
  return true;
}

Stand StandBefore(SceneObject& target, glm::vec3 middle, float standOff) {
  const glm::vec3 at = target.transform().position();
  glm::vec3 front = target.transform().TransformDirection({0, 0, 1});
  front.y = 0;
  // An object lying on its back has a +Z with no horizontal part, which could not be normalized;
  // world +Z stands in.
  if (glm::length(front) < 1e-3f) front = {0, 0, 1};
  front = glm::normalize(front);
  const glm::vec2 flatAt(at.x, at.z), flatMiddle(middle.x, middle.z);
  const glm::vec2 ahead = flatAt + glm::vec2(front.x, front.z) * standOff;
  // With the object at z 5, facing +Z, the middle at 0 and a stand-off of 1.4, a step forward
  // lands at 6.4, farther out, so the front turns to -Z. With a reach of 0.5 the player stands at
  // 5 - 1.9 = 3.1. An object at the middle itself keeps its front, as there is no direction to
  // normalize.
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

Outcome FirstPersonPlacement::Goto(Driver& driver, SceneObject& target, float settleSeconds,
                                   std::optional<float> standOff) {
  glm::vec3 middle(0.0f);
  if (SceneObject* room = driver.scene().Find("Room")) middle = room->transform().position();
  const Stand stand = StandBefore(target, middle, standOff.value_or(kStandOff));
  // The body keeps its own height; the stand's y is that of the target, which may be on a shelf.
  const float y = body_.transform().position().y;
  body_.transform().SetPosition({stand.position.x, y, stand.position.z});
  // facing runs from the target to the player and yaw 0 is -Z, so the two reversals cancel and no
  // minus is needed.
  controller_.SetLook(glm::degrees(std::atan2(stand.facing.x, stand.facing.z)), 0.0f);
  driver.Seconds(settleSeconds);
  // Aims again after the settling, because both the eye and the target may have moved meanwhile.
  return Look(driver, Centre(target));
}

Outcome FirstPersonPlacement::GotoPoint(Driver& driver, glm::vec3 point, std::optional<float> yaw,
                                        std::optional<float> pitch, float settleSeconds) {
  body_.transform().SetPosition(point);
  controller_.SetLook(yaw.value_or(controller_.yaw()), pitch.value_or(controller_.pitch()));
  driver.Seconds(settleSeconds);
  return Outcome::Done();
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
  // A live virtual camera of another scene is passed over, and the main camera must belong to this
  // scene as well.
  if (engine::VirtualCamera* live = cameras ? cameras->live() : nullptr; live && &live->scene() == &scene)
    view = &live->transform();
  else if (engine::Camera* camera = engine::Camera::main(); camera && &camera->scene() == &scene)
    view = &camera->transform();
  return view;
}

}  // namespace

std::unique_ptr<OverheadPlacement> OverheadPlacement::Find(engine::Scene& scene) {
  engine::Transform* view = ViewOf(scene);
  // sin 30 is 0.5, so a forward.y of -0.7 counts as overhead and -0.4 does not.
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
  // With the eye at (0, 10, 0) looking 45 degrees down towards +Z, the view meets height 0 at z
  // 10. For the point (3, 0, 4) the shift is (3, 0, -6), which is added to the rig so that the
  // camera's offset within it is kept.
  glm::vec3 shift = point - (eye + forward * along);
  shift.y = 0;
  if (glm::length(shift) < 1e-3f) return Outcome::Done();
  rig_.transform().SetPosition(rig_.transform().position() + shift);
  driver.Frames(2);
  return Outcome::Done();
}

Outcome OverheadPlacement::Goto(Driver& driver, SceneObject& target, float settleSeconds,
                                std::optional<float> standOff) {
  if (standOff) return Outcome::Refused("the overhead camera keeps its height: --distance needs a player");
  Outcome looked = Look(driver, Centre(target));
  // The settle time runs even when the look was refused; the refusal is still what the caller
  // gets.
  driver.Seconds(settleSeconds);
  return looked;
}

Outcome OverheadPlacement::GotoPoint(Driver& driver, glm::vec3 point, std::optional<float> yaw,
                                     std::optional<float> pitch, float settleSeconds) {
  if (yaw || pitch)
    return Outcome::Refused("the overhead camera keeps its angle: --yaw and --pitch need a player");
  Outcome looked = Look(driver, point);
  driver.Seconds(settleSeconds);
  return looked;
}

std::unique_ptr<Placement> PlacementFor(engine::Scene& scene) {
  // A first-person player wins over a camera that happens to look down.
  if (auto fp = FirstPersonPlacement::Find(scene)) return fp;
  if (auto overhead = OverheadPlacement::Find(scene)) return overhead;
  return nullptr;
}

}  // namespace app::scenario
