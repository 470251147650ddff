/*
 * Turns look, move, jump and crouch input into motion of a body and its camera. Yaw lives in the
 * body's rotation, while pitch is kept in pitch_ and written to the camera alone. Each update
 * looks first and then walks, so movement follows the new heading. Walk carries vertical speed and
 * the grounded flag from frame to frame, moves through a CharacterMover when an active one exists,
 * and ends by letting PlaceCamera apply crouch and head bob.
 */
#include "engine/input/FirstPersonController.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/CharacterMover.h"

namespace engine {

namespace {
constexpr float kTau = 6.28318531f;
// Pressed onto the floor while standing, so that walking down a step stays grounded.
constexpr float kGroundStick = 1.0f;
constexpr float kTerminalSpeed = 50.0f;

bool Finite(float v) { return std::isfinite(v); }

// Maps an angle to -180 up to but not including 180. Euler angles read from a transform run from 0
// to 360, so a camera pitched to -30 reads 330 and would otherwise be clamped to the wrong limit;
// here 330 + 180 leaves 150, and minus 180 gives -30.
float NormalizedAngle(float degrees) {
  float a = std::fmod(degrees + 180.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}
}  // namespace

void FirstPersonController::SetCamera(SceneObject& camera) {
  if (&camera == &object()) {
    Log::Warning("First-person controller on {} cannot use its own body as the camera", object().name);
    return;
  }
  camera_ = camera;
  // The new camera's present height counts as its standing height, with no crouch or bob in it
  // yet.
  appliedDrop_ = 0.0f;
  pitch_ = NormalizedAngle(camera.transform().localEulerAngles().x);
  ApplyPitch();
}

void FirstPersonController::FindCamera() {
  for (Transform* child : transform().children())
    if (auto* cam = child->object().GetComponentInChildren<Camera>(true)) {
      SetCamera(cam->object());
      return;
    }
  Log::Warning("First-person controller on {} has no camera; it only turns the body", object().name);
}

float FirstPersonController::yaw() const {
  // At a yaw of 90 forward is (-1, 0, 0), and atan2(1, 0) gives 90 back.
  glm::vec3 f = transform().forward();
  return glm::degrees(std::atan2(-f.x, -f.z));
}

void FirstPersonController::SetLook(float yawDegrees, float pitchDegrees) {
  if (Finite(yawDegrees)) transform().SetRotation(QuatFromEuler({0.0f, yawDegrees, 0.0f}));
  if (Finite(pitchDegrees)) {
    pitch_ = pitchDegrees;
    ApplyPitch();
  }
}

void FirstPersonController::ApplyPitch() {
  // std::clamp requires its low bound not to exceed the high one, so limits entered in swapped
  // order are sorted first.
  float lo = std::min(minPitch, maxPitch), hi = std::max(minPitch, maxPitch);
  pitch_ = std::clamp(pitch_, lo, hi);
  if (SceneObject* cam = camera_.get()) cam->transform().SetLocalRotation(QuatFromEuler({pitch_, 0.0f, 0.0f}));
}

void FirstPersonController::OnStart() {
  if (!camera_) FindCamera();
  if (!GetComponent<CharacterMover>()) {
    warnedNoMover_ = true;
    Log::Warning("First-person controller on {} has no CharacterMover; it walks through walls", object().name);
  }
}

void FirstPersonController::OnUpdate() {
  Runtime& runtime = Runtime::Current();
  // A paused game (time scale 0) holds the view still too.
  if (runtime.timeScale > 0.0f) Look();
  Walk(runtime.deltaTime);
}

void FirstPersonController::Look() {
  if (!canLook) return;
  float x = TouchControls::GetAxis("Mouse X"), y = TouchControls::GetAxis("Mouse Y");
  if (!Finite(x) || !Finite(y) || !Finite(lookSensitivity)) return;
  // Turning right is a negative turn about +Y.
  if (x != 0.0f) transform().Rotate({0.0f, -x * lookSensitivity, 0.0f}, false);
  if (y != 0.0f) {
    pitch_ += (invertLook ? -y : y) * lookSensitivity;
    ApplyPitch();
  }
}

void FirstPersonController::Walk(float dt) {
  // Also guards the division by dt below. Vertical speed is left untouched, so a jump caught by a
  // pause carries on afterwards.
  if (dt <= 0.0f) {
    velocity_ = glm::vec3(0.0f);
    return;
  }
  glm::vec2 axes(0.0f);
  if (canMove) {
    axes = {TouchControls::GetAxis("Horizontal"), TouchControls::GetAxis("Vertical")};
    if (!Finite(axes.x) || !Finite(axes.y)) axes = glm::vec2(0.0f);
  }
  glm::vec3 forward = transform().forward();
  forward.y = 0.0f;
  // A body tipped to face straight up or down has no horizontal heading, and normalizing a zero
  // vector would give NaN.
  forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : glm::vec3(0, 0, -1);
  glm::vec3 right = glm::cross(forward, glm::vec3(0, 1, 0));
  glm::vec3 wish = right * axes.x + forward * axes.y;
  // Keeps diagonals from being faster: axes (1, 1) have length 1.41 and shrink to 1. Shorter input
  // stays as it is, so a half push walks at half speed.
  if (glm::length(wish) > 1.0f) wish = glm::normalize(wish);

  if (!canCrouch)
    crouching_ = false;
  else if (canMove && TouchControls::GetKeyDown(crouchKey))
    crouching_ = !crouching_;
  // Crouching takes precedence over sprinting.
  float speed = crouching_ ? crouchSpeed
                : (canSprint && TouchControls::GetKey(sprintKey)) ? sprintSpeed
                                                                   : walkSpeed;
  glm::vec3 horizontal = wish * (Finite(speed) ? std::max(speed, 0.0f) : 0.0f);

  CharacterMover* mover = GetComponent<CharacterMover>();
  if (!mover || !mover->isActiveAndEnabled()) {
    if (!mover && !warnedNoMover_) {
      warnedNoMover_ = true;
      Log::Warning("First-person controller on {} has no CharacterMover; it walks through walls", object().name);
    }
    // Without an active mover there is no gravity or collision. The body counts as grounded, so
    // head bob still works and no old fall speed remains when a mover takes over.
    transform().Translate(horizontal * dt);
    velocity_ = horizontal;
    grounded_ = true;
    verticalSpeed_ = 0.0f;
    PlaceCamera(dt, glm::length(horizontal));
    return;
  }

  // Without this reset gravity would add up while standing, and stepping off a ledge would begin
  // with a fast fall.
  if (grounded_ && verticalSpeed_ < 0.0f) verticalSpeed_ = -kGroundStick;
  if (grounded_ && canJump && canMove && !crouching_ && TouchControls::GetKeyDown(jumpKey))
    verticalSpeed_ = std::sqrt(2.0f * std::max(gravity, 0.0f) * std::max(jumpHeight, 0.0f));
  verticalSpeed_ = std::max(verticalSpeed_ - std::max(gravity, 0.0f) * dt, -kTerminalSpeed);

  glm::vec3 before = transform().position();
  glm::vec3 wanted = (horizontal + glm::vec3(0.0f, verticalSpeed_, 0.0f)) * dt;
  glm::vec3 after = mover->Move(wanted);
  // Must be read after Move; the next frame's jump and floor press depend on it.
  grounded_ = mover->isGrounded();
  // Rising into a ceiling ends the jump.
  if (verticalSpeed_ > 0.0f && after.y - before.y < wanted.y * 0.5f) verticalSpeed_ = 0.0f;
  // Measured from the distance really covered, so walking against a wall does not bob the head as
  // if at full speed.
  velocity_ = (after - before) / dt;
  PlaceCamera(dt, glm::length(glm::vec2(velocity_.x, velocity_.z)));
}

void FirstPersonController::PlaceCamera(float dt, float groundSpeed) {
  SceneObject* cam = camera_.get();
  if (!cam) return;
  float drop = crouching_ ? std::max(crouchDrop, 0.0f) : 0.0f;
  if (headBobAmount > 0.0f && grounded_ && groundSpeed > 0.1f) {
    float pace = walkSpeed > 0.0f ? groundSpeed / walkSpeed : 1.0f;
    // At walkSpeed the pace is 1 and the phase makes headBobFrequency turns per second; faster
    // movement bobs faster. The wrap keeps the phase small, so float precision holds.
    bobPhase_ = std::fmod(bobPhase_ + dt * headBobFrequency * pace * kTau, kTau);
    // Runs from 0 to headBobAmount, only ever lowering the camera. Phase 0 gives no drop and half
    // a turn gives the full amount, so a walk starts without a jolt.
    drop += headBobAmount * 0.5f * (1.0f - std::cos(bobPhase_));
  } else {
    bobPhase_ = 0.0f;
  }
  // By the change only, so that whatever else places the camera keeps its say.
  if (drop != appliedDrop_) {
    cam->transform().SetLocalPosition(cam->transform().localPosition() - glm::vec3(0.0f, drop - appliedDrop_, 0.0f));
    appliedDrop_ = drop;
  }
}

}  // namespace engine
