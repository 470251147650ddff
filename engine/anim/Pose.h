#pragma once
// Poses of the mannequin rig: a rotation for each joint and a height offset
// of the hips, sampled from one of the named pose kinds at a time in seconds.
//
//   Pose p = SamplePose(PoseKind::Walk, 0.25f);   // a quarter into the stride
//   Pose mid = Blend(from, to, 0.5f);              // half way between two poses
//
// Joint angles are Euler degrees in the Transform convention about each
// joint's pivot, in the character's own space: a positive X angle swings a
// hanging limb forward, bends the back and head backward; knees bend with
// negative X.
#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string_view>

namespace engine {

enum class Joint {
  Hips,
  Spine,
  Head,
  LeftUpperArm,
  LeftLowerArm,
  RightUpperArm,
  RightLowerArm,
  LeftUpperLeg,
  LeftLowerLeg,
  RightUpperLeg,
  RightLowerLeg,
};
inline constexpr int kJointCount = 11;
// "Hips", "Spine", "Head", "LeftUpperArm", ...
const char* JointName(Joint joint);

// The poses every character can take.
enum class PoseKind { Idle, Walk, Pick, Give, Sit, Play, Hammer, Build };
inline constexpr int kPoseKindCount = 8;
// "idle", "walk", "pick", "give", "sit", "play", "hammer", "build".
const char* PoseKindName(PoseKind kind);
std::optional<PoseKind> PoseKindFromName(std::string_view name);

struct Pose {
  std::array<glm::quat, kJointCount> rotations;
  // Added to the hips' rest position (sitting lowers them).
  glm::vec3 hipsOffset{0.0f};

  Pose() { rotations.fill(glm::quat(1, 0, 0, 0)); }
  glm::quat& operator[](Joint j) { return rotations[static_cast<int>(j)]; }
  const glm::quat& operator[](Joint j) const { return rotations[static_cast<int>(j)]; }
};

// Looping kinds (walk, idle, hammer, ...) repeat; held kinds settle and stay.
Pose SamplePose(PoseKind kind, float seconds);
// weight 0 gives a, 1 gives b; outside [0, 1] is clamped.
Pose Blend(const Pose& a, const Pose& b, float weight);

}  // namespace engine
