/*
 * Builds a figure from a fixed table of joints and turns those joints to match a pose. Each joint
 * is an empty object at its pivot, with the visible limb as a child, so turning the joint swings
 * the limb about its end. Build runs once on creation; after that Tick poses the figure each
 * frame, from an active controller on the same object or else from its own idle clock. Joints and
 * hands may disappear during play, so later lookups check for null.
 */
#include "engine/anim/Mannequin.h"

#include "engine/anim/AnimationController.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {
// One joint of the rig: its parent, its pivot in the parent's space, and the
// limb it carries (offset from the pivot).
struct JointSpec {
  Joint joint;
  // The parent's row must come before this one, because Build reads the parent's object while
  // going down the table.
  int parent;  // a Joint index, -1 for the mannequin's own object
  glm::vec3 pivot;
  const char* shapeName;
  LimbShape shape;
  glm::vec3 shapeOffset;
};

using K = LimbShape::Kind;
constexpr int kRoot = -1;
constexpr int J(Joint j) { return static_cast<int>(j); }

// Row order must match the Joint values: ApplyPose uses the same number for the row, the joint and
// the pose's rotation.
const JointSpec kRig[kJointCount] = {
    {Joint::Hips, kRoot, {0, Mannequin::kHipsHeight, 0}, "Pelvis", {K::Box, {0.32f, 0.14f, 0.20f}, BodyPart::Trousers}, {0, 0, 0}},
    {Joint::Spine, J(Joint::Hips), {0, 0.05f, 0}, "Torso", {K::Box, {0.38f, 0.50f, 0.22f}, BodyPart::Shirt}, {0, 0.26f, 0}},
    {Joint::Head, J(Joint::Spine), {0, 0.55f, 0}, "HeadShape", {K::Sphere, {0.12f, 0, 0}, BodyPart::Skin}, {0, 0.14f, 0}},
    {Joint::LeftUpperArm, J(Joint::Spine), {-0.25f, 0.48f, 0}, "LeftUpperArmShape", {K::Capsule, {0.055f, 0.30f, 0}, BodyPart::Shirt}, {0, -0.14f, 0}},
    {Joint::LeftLowerArm, J(Joint::LeftUpperArm), {0, -0.29f, 0}, "LeftLowerArmShape", {K::Capsule, {0.05f, 0.28f, 0}, BodyPart::Skin}, {0, -0.13f, 0}},
    {Joint::RightUpperArm, J(Joint::Spine), {0.25f, 0.48f, 0}, "RightUpperArmShape", {K::Capsule, {0.055f, 0.30f, 0}, BodyPart::Shirt}, {0, -0.14f, 0}},
    {Joint::RightLowerArm, J(Joint::RightUpperArm), {0, -0.29f, 0}, "RightLowerArmShape", {K::Capsule, {0.05f, 0.28f, 0}, BodyPart::Skin}, {0, -0.13f, 0}},
    {Joint::LeftUpperLeg, J(Joint::Hips), {-0.10f, -0.03f, 0}, "LeftUpperLegShape", {K::Capsule, {0.075f, 0.45f, 0}, BodyPart::Trousers}, {0, -0.21f, 0}},
    {Joint::LeftLowerLeg, J(Joint::LeftUpperLeg), {0, -0.44f, 0}, "LeftLowerLegShape", {K::Capsule, {0.065f, 0.42f, 0}, BodyPart::Trousers}, {0, -0.20f, 0}},
    {Joint::RightUpperLeg, J(Joint::Hips), {0.10f, -0.03f, 0}, "RightUpperLegShape", {K::Capsule, {0.075f, 0.45f, 0}, BodyPart::Trousers}, {0, -0.21f, 0}},
    {Joint::RightLowerLeg, J(Joint::RightUpperLeg), {0, -0.44f, 0}, "RightLowerLegShape", {K::Capsule, {0.065f, 0.42f, 0}, BodyPart::Trousers}, {0, -0.20f, 0}},
};

// Feet hang off the lower legs; the hands mark where held things go.
constexpr glm::vec3 kFootOffset{0, -0.41f, -0.04f};
// With the leg straight, the foot's centre is 0.03 + 0.44 + 0.41 = 0.88 below the hips pivot, so
// changing a leg length calls for a new Mannequin::kHipsHeight.
constexpr LimbShape kFoot{K::Box, {0.10f, 0.06f, 0.22f}, BodyPart::Shoes};
// A straight arm puts the hand 0.29 + 0.29 = 0.58 below the shoulder pivot.
constexpr glm::vec3 kHandOffset{0, -0.29f, 0};
// Joins the head to the torso; it turns with the head.
constexpr glm::vec3 kNeckOffset{0, 0.0f, 0};
constexpr LimbShape kNeck{K::Capsule, {0.05f, 0.14f, 0}, BodyPart::Skin};

// The meaning of size depends on the kind: a box uses three numbers, a sphere x alone, a capsule x
// and y.
MeshShape MeshOf(const LimbShape& limb) {
  switch (limb.kind) {
    case K::Box: return MeshShape::RoundedBox(limb.size, 0.03f);
    case K::Sphere: return MeshShape::Sphere(limb.size.x, 12);
    case K::Capsule: return MeshShape::Capsule(limb.size.x, limb.size.y, 10);
  }
  return MeshShape::Cube(limb.size);
}
}  // namespace

glm::vec4 Mannequin::Look::Colour(BodyPart part) const {
  switch (part) {
    case BodyPart::Skin: return skin;
    case BodyPart::Shirt: return shirt;
    case BodyPart::Trousers: return trousers;
    case BodyPart::Shoes: return shoes;
  }
  // Reached only by a value outside the enum.
  return shirt;
}

// Null before Build, for an index out of range, or once the joint's object is gone, so callers
// must check.
Transform* Mannequin::joint(Joint j) const {
  int i = static_cast<int>(j);
  if (i < 0 || i >= kJointCount) return nullptr;
  SceneObject* o = joints_[i].get();
  return o ? &o->transform() : nullptr;
}

Transform* Mannequin::hand(bool right) const {
  SceneObject* o = hands_[right ? 1 : 0].get();
  return o ? &o->transform() : nullptr;
}

void Mannequin::Build() {
  // A second call does nothing, even if limbs have been removed since.
  if (built_) return;
  built_ = true;
  Scene& s = scene();
  // Read once: the parts get the layer the mannequin has at this moment.
  int layer = object().layer();
  auto limb = [&](Transform& parent, const char* name, const LimbShape& shape, glm::vec3 offset) {
    SceneObject& o = s.CreateObject(name, &parent);
    o.SetLayer(layer);
    o.transform().SetLocalPosition(offset);
    // Copied from the look now. Changing `look` later shows only after ApplyLook.
    glm::vec4 colour = look.Colour(shape.part);
    o.AddComponent<MannequinLimb>(shape).colour = colour;
    o.AddComponent<MeshRenderer>(MeshOf(shape), Material::Colored(colour));
  };
  for (const JointSpec& spec : kRig) {
    Transform* parent = spec.parent == kRoot ? &transform() : &joints_[spec.parent]->transform();
    SceneObject& j = s.CreateObject(JointName(spec.joint), parent);
    j.SetLayer(layer);
    j.transform().SetLocalPosition(spec.pivot);
    joints_[static_cast<int>(spec.joint)] = &j;
    // The shape is a child of the joint, so its offset is measured from the pivot and turns with
    // it.
    limb(j.transform(), spec.shapeName, spec.shape, spec.shapeOffset);
  }
  limb(joints_[static_cast<int>(Joint::Head)]->transform(), "Neck", kNeck, kNeckOffset);
  // Side 0 is left and 1 is right, the same order that hand() uses.
  for (int side = 0; side < 2; ++side) {
    Transform& lower = joints_[static_cast<int>(side ? Joint::RightLowerLeg : Joint::LeftLowerLeg)]->transform();
    limb(lower, side ? "RightFoot" : "LeftFoot", kFoot, kFootOffset);
    Transform& arm = joints_[static_cast<int>(side ? Joint::RightLowerArm : Joint::LeftLowerArm)]->transform();
    // An empty object at the end of the arm, without a mesh of its own.
    SceneObject& h = s.CreateObject(side ? "RightHand" : "LeftHand", &arm);
    h.SetLayer(layer);
    h.transform().SetLocalPosition(kHandOffset);
    hands_[side] = &h;
  }
  // Gives the figure an idle stance before its first Tick.
  ApplyPose(SamplePose(PoseKind::Idle, 0.0f));
}

void Mannequin::ApplyLook() {
  // Finds limbs by component and not by joint, which takes in the neck and feet too.
  for (MannequinLimb* l : object().GetComponentsInChildren<MannequinLimb>(true)) {
    l->colour = look.Colour(l->shape.part);
    if (auto* r = l->GetComponent<MeshRenderer>()) r->material.color = l->colour;
  }
}

void Mannequin::ApplyPose(const Pose& pose) {
  for (int i = 0; i < kJointCount; ++i) {
    SceneObject* j = joints_[i].get();
    if (!j) continue;  // a limb removed by the game stays removed
    // Only the rotation is set. Joints other than the hips keep the position Build gave them.
    j->transform().SetLocalRotation(pose.rotations[i]);
    // The offset is added to the resting pivot, not to the current position, so it can't build up:
    // -0.1 on two frames running still lowers the hips by 0.1.
    if (static_cast<Joint>(i) == Joint::Hips)
      j->transform().SetLocalPosition(kRig[i].pivot + pose.hipsOffset);
  }
}

void Mannequin::Tick(float deltaSeconds) {
  // A disabled controller counts as none, and the figure falls back to idling.
  if (auto* controller = GetComponent<AnimationController>(); controller && controller->isActiveAndEnabled()) {
    // This pose has the controller's blend in it already, so no smoothing is needed here.
    ApplyPose(controller->SamplePose());
    return;
  }
  // Stands still while a controller is in charge and goes on from the same value afterwards.
  idleTime_ += deltaSeconds;
  ApplyPose(SamplePose(PoseKind::Idle, idleTime_));
}

void Mannequin::OnCreate() { Build(); }

void Mannequin::OnEnable() {
  if (Runtime::HasCurrent()) Runtime::Current().Get<AnimationSystem>().Add(*this);
}

void Mannequin::OnDisable() {
  // Without a runtime or an animation system there is no list to leave.
  if (Runtime::HasCurrent())
    if (auto* system = Runtime::Current().Find<AnimationSystem>()) system->Remove(*this);
}

}  // namespace engine
