/*
 * Turns touches and keys into moves of one camera transform and keeps that transform over the lot.
 * While canPan is set, each frame applies touches, then keys, then pulls the position back inside
 * the pan limits, so the last step sees the result of both inputs. Input that moves the camera is
 * also stamped with the time, which MovedByPlayerWithin compares against when asked whether the
 * player was recently in control.
 */
#include "game/studio/construction/CameraController.h"

#include <algorithm>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace game {

void CameraController::OnStart() {
  if (!vcam) vcam = GetComponent<engine::VirtualCamera>();
  if (!cameraTransform) cameraTransform = vcam ? &vcam->transform() : &transform();
  // With the default zoomSpeed of 5 this is a step of 4 * 5 = 20 units along the view direction,
  // its height then held between minZoom and maxZoom.
  Zoom(4.0f);
}

void CameraController::OnUpdate() {
  if (canPan) {
    HandleTouches();
    HandleKeys();
    ClampPosition();
  }
  if (canPanText) canPanText->text = std::string("Pan: ") + (canPan ? "True" : "False");
}

void CameraController::HandleTouches() {
  const auto& touches = engine::Input::touches();
  if (touches.size() == 1) {
    const engine::Touch& t = touches[0];
    switch (t.phase) {
      case engine::TouchPhase::Ended:
      case engine::TouchPhase::Canceled:
        lastTouchPosition = glm::vec2(0);
        break;
      case engine::TouchPhase::Moved:
        if (t.position != lastTouchPosition) MarkPlayerMove();
        Pan(t.position - lastTouchPosition);
        lastTouchPosition = t.position;
        break;
      case engine::TouchPhase::Began:
        // Sets the reference point for the first Moved; without it that pan would be measured from
        // the zero left by the previous release and the camera would jump.
        lastTouchPosition = t.position;
        break;
      case engine::TouchPhase::Stationary:
        break;
    }
  } else if (touches.size() == 2) {
    const glm::vec2 p0 = touches[0].position, p1 = touches[1].position;
    const glm::vec2 q0 = p0 - touches[0].deltaPosition, q1 = p1 - touches[1].deltaPosition;
    // The spread now minus the spread before this frame's movement: fingers going from 200 to 250
    // apart give 50 * 0.01 = 0.5, a zoom in; closing them gives a negative amount.
    const float amount = (glm::distance(p0, p1) - glm::distance(q0, q1)) * kPinchFactor;
    if (amount != 0.0f) MarkPlayerMove();
    Zoom(amount);
  }
}

void CameraController::MarkPlayerMove() {
  playerMoved_ = true;
  lastPlayerMove_ = engine::Time::unscaledTime();
}

bool CameraController::MovedByPlayerWithin(float seconds) const {
  // The flag is needed because lastPlayerMove_ starts at 0, which alone would read as a player
  // move during the first seconds.
  return playerMoved_ && engine::Time::unscaledTime() - lastPlayerMove_ < seconds;
}

void CameraController::HandleKeys() {
  const float h = engine::Input::GetAxis(engine::Axis::Horizontal);
  const float v = engine::Input::GetAxis(engine::Axis::Vertical);
  if ((h == 0.0f && v == 0.0f) || !cameraTransform) return;
  MarkPlayerMove();
  glm::vec3 right = cameraTransform->right(), forward = cameraTransform->forward();
  right.y = 0;
  forward.y = 0;
  if (glm::length(right) > 0) right = glm::normalize(right);
  // A camera looking straight down has no level part in its forward vector, and normalizing zero
  // would give NaN; the cross product supplies a level direction at right angles to right instead.
  if (glm::length(forward) > 0)
    forward = glm::normalize(forward);
  else
    forward = glm::normalize(glm::cross(glm::vec3(0, 1, 0), right));
  cameraTransform->Translate((right * h + forward * v) * keyPanSpeed * engine::Time::deltaTime());
}

void CameraController::Zoom(float amount) {
  if (!cameraTransform) return;
  glm::vec3 p = cameraTransform->position() + cameraTransform->forward() * zoomSpeed * amount;
  p.y = std::clamp(p.y, minZoom, maxZoom);
  cameraTransform->SetPosition(p);
}

void CameraController::Pan(glm::vec2 screenDelta) {
  if (!cameraTransform) return;
  // The negated sum moves the camera against the finger, so the ground appears to follow it: a
  // drag to the right shifts the camera left.
  const glm::vec3 r = cameraTransform->right();
  glm::vec3 f = cameraTransform->forward();
  f.y = 0;
  // Screen y grows downwards; a finger moving up the screen moves the view's top.
  const glm::vec3 move = -(r * screenDelta.x + f * -screenDelta.y) * panSpeed * engine::Time::deltaTime();
  cameraTransform->Translate(move);
}

void CameraController::ClampPosition() {
  if (!cameraTransform) return;
  const glm::vec3 p = cameraTransform->position();
  // Height passes through untouched because Zoom limits it. A coordinate within its limits comes
  // back from the clamp unchanged, which makes the exact comparison below reliable.
  const glm::vec3 target{std::clamp(p.x, panLimitMin.x, panLimitMax.x), p.y,
                         std::clamp(p.z, panLimitMin.z, panLimitMax.z)};
  // Inside the rectangle there is nothing to pull back, and a tween to where the
  // camera stands would hold back the flights to a building's viewpoint.
  if (target == p || clamp_.IsActive()) return;
  clamp_ = engine::Tweens::Move(*cameraTransform, target, 0.01f);
}

}  // namespace game
