/*
 * Carries a candidate under the finger and settles the drop on release. OnUpdate routes each touch
 * by phase: Begin saves the pick position and grab offset, DragTo applies that offset, and End
 * casts a ray and offers what it finds to dropOnRoom. If nothing accepts the candidate, it goes
 * back to the saved position and the room lights go out.
 */
#include "game/studio/construction/DragToDropOn.h"

#include "engine/camera/Camera.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Body.h"
#include "engine/physics/Physics.h"
#include "game/studio/construction/AnimationState.h"
#include "game/studio/construction/CameraController.h"
#include "game/studio/construction/DragSupport.h"

namespace game {

void DragToDropOn::OnStart() {
  animationState = GetComponent<AnimationState>();
  body = GetComponent<engine::Body>();
  cameraController = scene().FindObjectOfType<CameraController>(true);
}

void DragToDropOn::OnUpdate() {
  for (const engine::Touch& touch : engine::Input::touches()) {
    switch (touch.phase) {
      case engine::TouchPhase::Began:
        if (drag::IsTouching(object(), touch.position)) Begin(touch.position);
        break;
      case engine::TouchPhase::Moved:
        if (isDragging) DragTo(touch.position);
        break;
      case engine::TouchPhase::Ended:
        if (isDragging) End(touch.position);
        break;
      case engine::TouchPhase::Stationary:
      case engine::TouchPhase::Canceled:
        break;
    }
  }
}

void DragToDropOn::Begin(glm::vec2 screenPoint) {
  // Saved before any movement, because End returns the candidate here and the offset is measured
  // from it.
  pickedPosition = transform().position();
  offset = pickedPosition - drag::WorldPoint(transform(), screenPoint);
  isDragging = true;
  if (body) body->SetKinematic(false);
  if (cameraController) cameraController->canPan = false;
  if (lightUpRoom) lightUpRoom();
}

void DragToDropOn::DragTo(glm::vec2 screenPoint) {
  const glm::vec3 world = drag::WorldPoint(transform(), screenPoint) + offset;
  // Only x and z follow the finger; the height stays as it is.
  transform().SetPosition({world.x, transform().position().y, world.z});
}

void DragToDropOn::End(glm::vec2 screenPoint) {
  isDragging = false;
  // Body and panning are restored before the drop is decided, so both outcomes leave them the
  // same.
  if (body) body->SetKinematic(true);
  if (cameraController) cameraController->canPan = true;
  bool dropped = false;
  if (engine::Camera* camera = engine::Camera::main()) {
    // Rooms' pick volumes are triggers; the candidate's own volume is skipped.
    const engine::Ray ray = engine::Physics::ThroughScreenPoint(*camera, screenPoint);
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(
             ray, camera->farClip, engine::Layers::kEverything, engine::TriggerHits::Include)) {
      if (hit.object == &object()) continue;
      if (hit.object && dropOnRoom) dropped = dropOnRoom(*hit.object);
      // The first hit that is not the candidate settles the drop; later hits are not offered, even
      // if this one was refused.
      break;
    }
  }
  // After an accepted drop the position and the room lights are left to the hook.
  if (dropped) return;
  transform().SetPosition(pickedPosition);
  if (turnOffRooms) turnOffRooms();
}

}  // namespace game
