#pragma once
// A character's body built from primitives: head, torso, arms and legs as
// child scene objects on joint pivots, posed every frame from the character's
// AnimationController (on the same object; without one it stands idle).
//
//   SceneObject& npc = scene.CreateObject("Customer");
//   npc.AddComponent<AnimationController>(AnimationGraph::Customer());
//   auto& body = npc.AddComponent<Mannequin>();
//   body.look.shirt = {0.8f, 0.2f, 0.2f, 1};     // before the object is created
//   Transform* hand = body.hand(/*right=*/true);  // attach what it carries here
//
// The rig is built when the component is created. The object's origin is at
// the feet, the character faces -Z and stands 1.78 units tall. Joints are
// named after Joint ("Hips", "Spine", "Head", "LeftUpperArm", ...); each holds
// its limb's shape object ("Torso", "HeadShape", "LeftUpperArmShape", ...), and
// the lower arms hold "LeftHand" and "RightHand" anchors. Every limb shape
// object carries a MannequinLimb saying what to draw, and a MeshRenderer
// drawing it.
#include <array>
#include <glm/glm.hpp>
#include <string>

#include "engine/anim/Pose.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

enum class BodyPart { Skin, Shirt, Trousers, Shoes };

// What one limb looks like, in its shape object's space.
struct LimbShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  // Box: full size. Sphere: x is the radius. Capsule: x radius, y full height.
  glm::vec3 size{1.0f};
  BodyPart part = BodyPart::Shirt;
};

class MannequinLimb : public Component {
 public:
  explicit MannequinLimb(LimbShape shape = {}) : shape(shape) {}
  LimbShape shape;
  glm::vec4 colour{1.0f};
};

class Mannequin : public Component {
 public:
  struct Look {
    glm::vec4 skin{0.88f, 0.71f, 0.55f, 1.0f};
    glm::vec4 shirt{0.25f, 0.49f, 0.77f, 1.0f};
    glm::vec4 trousers{0.20f, 0.29f, 0.37f, 1.0f};
    glm::vec4 shoes{0.17f, 0.17f, 0.17f, 1.0f};
    glm::vec4 Colour(BodyPart part) const;
  };
  Look look;

  static constexpr float kHipsHeight = 0.92f;

  bool isBuilt() const { return built_; }
  // Builds the rig now, once. Creating the component does it otherwise; a
  // template that hangs things on the joints calls it first.
  void Build();
  // Null before the rig is built.
  Transform* joint(Joint j) const;
  Transform* hand(bool right) const;

  // Recolours the limbs (after a change of look).
  void ApplyLook();
  void ApplyPose(const Pose& pose);

  // Poses from the controller; called by the animation system every frame.
  void Tick(float deltaSeconds);

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:

  bool built_ = false;
  std::array<Ref<SceneObject>, kJointCount> joints_{};
  Ref<SceneObject> hands_[2];
  float idleTime_ = 0.0f;
};

}  // namespace engine
