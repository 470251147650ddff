#pragma once
// The shop player's body: walks from the movement axes and turns from the
// look axes, as the touch controls (or keyboard and mouse) give them.
//
//   SceneObject& player = scene.CreateObject("Player");
//   player.AddComponent<CharacterMover>();          // collides with walls, racks, the counter
//   auto& fp = player.AddComponent<FirstPersonController>();
//   SceneObject& eyes = scene.CreateObject("Main Camera", &player.transform());
//   eyes.transform().SetLocalPosition({0, 1.6f, 0});
//   fp.SetCamera(eyes);                             // turned up and down
//
// Each frame (Update): "Mouse X" turns the body about +Y, "Mouse Y" tilts the
// camera within [minPitch, maxPitch] (up positive; invertLook flips it); the
// axes are degrees times lookSensitivity. "Horizontal"/"Vertical" walk the
// body along its own right and forward on the ground plane at walkSpeed
// (sprintSpeed while the sprint key is held, crouchSpeed while crouched),
// through the CharacterMover on the same object, with gravity. The axes are
// read through TouchControls, so hiding the joystick stops walking. While the
// time scale is 0 (paused) the body neither walks nor turns.
//
// Without a CharacterMover the body still walks, through everything, and a
// warning says so once. Without a camera the controller only turns the body.
// Crouching lowers the view and the speed; the capsule keeps its size.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/Key.h"

namespace engine {

class SceneObject;
class CharacterMover;

class FirstPersonController : public Component {
 public:
  // Movement, in units per second.
  float walkSpeed = 3.0f;
  float sprintSpeed = 5.0f;
  float crouchSpeed = 1.5f;
  bool canSprint = true;
  Key sprintKey = Key::LeftShift;
  bool canJump = true;
  float jumpHeight = 0.8f;
  Key jumpKey = Key::Space;
  bool canCrouch = false;
  Key crouchKey = Key::C;  // toggles
  float crouchDrop = 0.5f;  // how far the view goes down
  float gravity = 9.81f;

  // Look: degrees per unit of the look axes.
  float lookSensitivity = 2.0f;
  bool invertLook = false;
  float minPitch = -80.0f;
  float maxPitch = 80.0f;

  // Head bob while walking on the ground: view height swing and steps per second.
  float headBobAmount = 0.0f;
  float headBobFrequency = 1.8f;

  // Switches for scenes and cut-scenes; the game itself stops walking by
  // hiding the joystick.
  bool canMove = true;
  bool canLook = true;

  // The object turned up and down (the camera or its pivot), a child of the body.
  void SetCamera(SceneObject& camera);
  SceneObject* camera() const { return camera_.get(); }

  float pitch() const { return pitch_; }
  float yaw() const;
  // Faces the body to yaw (degrees about +Y, 0 looks along -Z) and the camera to pitch (clamped).
  void SetLook(float yawDegrees, float pitchDegrees);
  glm::vec3 velocity() const { return velocity_; }
  bool isGrounded() const { return grounded_; }
  bool isCrouching() const { return crouching_; }

  void OnStart() override;
  void OnUpdate() override;

 private:
  void Look();
  void Walk(float dt);
  void PlaceCamera(float dt, float groundSpeed);
  void ApplyPitch();
  void FindCamera();

  Ref<SceneObject> camera_;
  // Crouch and head bob move the camera by this much from where it was put.
  float appliedDrop_ = 0.0f;
  float pitch_ = 0.0f;
  float verticalSpeed_ = 0.0f;
  glm::vec3 velocity_{0.0f};
  bool grounded_ = false;
  bool crouching_ = false;
  float bobPhase_ = 0.0f;
  bool warnedNoMover_ = false;
};

}  // namespace engine
