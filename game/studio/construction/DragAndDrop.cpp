/*
 * Runs a one-finger drag as a small state machine on the touch phase: Began arms it, Moved applies
 * it, Ended or Canceled disarms it. Arming makes the body non-kinematic and stops camera panning,
 * and disarming reverses both. The later phases act only when isDragging was set by a touch that
 * began on this object.
 */
#include "game/studio/construction/DragAndDrop.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Body.h"
#include "game/studio/construction/CameraController.h"
#include "game/studio/construction/DragSupport.h"

namespace game {

void DragAndDrop::OnStart() {
  body = GetComponent<engine::Body>();
  if (body) body->SetKinematic(true);
  cameraController = scene().FindObjectOfType<CameraController>(true);
}

void DragAndDrop::OnUpdate() {
  if (engine::Input::touchCount() != 1) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  switch (touch.phase) {
    case engine::TouchPhase::Began:
      if (!drag::IsTouching(object(), touch.position)) return;
      // Keeps the grabbed spot under the finger: with the character at x 5 and the touch at x 4.6
      // the offset is 0.4, so a touch at x 6 puts it at 6.4.
      offset = transform().position() - drag::WorldPoint(transform(), touch.position);
      isDragging = true;
      if (body) body->SetKinematic(false);
      if (cameraController) cameraController->canPan = false;
      return;
    case engine::TouchPhase::Moved:
      if (isDragging) {
        const glm::vec3 world = drag::WorldPoint(transform(), touch.position) + offset;
        transform().SetPosition({world.x, transform().position().y, world.z});
      }
      return;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
      // Only its own drag hands panning back; a candidate's drag may still hold it.
      if (!isDragging) return;
      isDragging = false;
      if (body) body->SetKinematic(true);
      if (cameraController) cameraController->canPan = true;
      return;
    case engine::TouchPhase::Stationary:
      return;
  }
}

}  // namespace game
