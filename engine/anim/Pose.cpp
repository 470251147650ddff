/*
 * Computes poses as pure functions of time, so nothing is kept between calls and the same kind and
 * time give the same pose. SamplePose makes the time usable and picks one function per kind. That
 * function starts from identity rotations and writes joints through Set, so shared bases such as
 * Rest and Seated have to run before the lines that override them. Blend mixes two finished poses,
 * and the name lookups index fixed tables by enum value.
 */
#include "engine/anim/Pose.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

namespace {
constexpr float kTau = 6.28318531f;

// Indexed by the integer value of Joint, so the entries must stay in enum order. kPoseNames
// depends on PoseKind in the same way.
constexpr const char* kJointNames[kJointCount] = {
    "Hips",         "Spine",         "Head",         "LeftUpperArm", "LeftLowerArm", "RightUpperArm",
    "RightLowerArm", "LeftUpperLeg", "LeftLowerLeg", "RightUpperLeg", "RightLowerLeg"};
constexpr const char* kPoseNames[kPoseKindCount] = {"idle", "walk", "pick", "give",
                                                    "sit",  "play", "hammer", "build"};

// Held poses ease into place over this long rather than snapping.
constexpr float kSettleSeconds = 0.4f;

// Smoothstep: the slope is zero at both ends, so a held pose starts and stops gently. At t = 0.1,
// x is 0.25 and the result about 0.16; from 0.4 s on it stays 1.
float Settle(float t) {
  float x = std::clamp(t / kSettleSeconds, 0.0f, 1.0f);
  return x * x * (3.0f - 2.0f * x);
}

// Replaces the joint's whole rotation, so an axis left out goes back to 0 and does not keep an
// earlier value.
void Set(Pose& p, Joint j, float x, float y = 0.0f, float z = 0.0f) { p[j] = QuatFromEuler({x, y, z}); }

// Arms hang a little away from the body; the elbows are never locked straight.
void Rest(Pose& p, float breathe) {
  Set(p, Joint::Spine, -2.0f + 1.5f * breathe);
  Set(p, Joint::Head, 1.0f * breathe);
  Set(p, Joint::LeftUpperArm, 2.0f, 0.0f, -6.0f);
  Set(p, Joint::RightUpperArm, 2.0f, 0.0f, 6.0f);
  Set(p, Joint::LeftLowerArm, 8.0f);
  Set(p, Joint::RightLowerArm, 8.0f);
}

float Breathe(float t) { return std::sin(kTau * t / 3.5f); }

Pose Idle(float t) {
  Pose p;
  Rest(p, Breathe(t));
  return p;
}

// The legs swing in opposition and each arm counters the leg on its side: at t = 0.25 the left
// thigh is at 28 degrees and the left arm at -22.
Pose Walk(float t) {
  Pose p;
  float phase = kTau * t;  // one stride a second
  float s = std::sin(phase), c = std::cos(phase);
  Set(p, Joint::Hips, 0.0f, 5.0f * s);
  Set(p, Joint::Spine, -4.0f);
  Set(p, Joint::LeftUpperLeg, 28.0f * s);
  Set(p, Joint::RightUpperLeg, -28.0f * s);
  // The cosine is positive while the left thigh moves forward, so the knee folds to -38 degrees in
  // mid-swing and stays at -8 on the way back. The right knee uses the opposite half of the
  // stride.
  Set(p, Joint::LeftLowerLeg, -8.0f - 30.0f * std::max(0.0f, c));
  Set(p, Joint::RightLowerLeg, -8.0f - 30.0f * std::max(0.0f, -c));
  Set(p, Joint::LeftUpperArm, -22.0f * s, 0.0f, -5.0f);
  Set(p, Joint::RightUpperArm, 22.0f * s, 0.0f, 5.0f);
  Set(p, Joint::LeftLowerArm, 15.0f);
  Set(p, Joint::RightLowerArm, 15.0f);
  // Runs at twice the stride rate because the legs spread twice per stride: 0 as they pass each
  // other, -0.05 at full spread. Subtracting 0.025 keeps the hips from rising above their rest
  // height.
  p.hipsOffset.y = 0.025f * std::cos(2.0f * phase) - 0.025f;
  return p;
}

// Reaching forward to a shelf and back, every two seconds.
Pose Pick(float t) {
  Pose p;
  Rest(p, 0.0f);
  // Goes from 0 at t = 0 to 1 at t = 1 and back to 0 at t = 2, with no jerk at either end.
  float reach = 0.5f - 0.5f * std::cos(kTau * t / 2.0f);
  Set(p, Joint::Spine, -25.0f * reach);
  Set(p, Joint::Head, -10.0f * reach);
  Set(p, Joint::RightUpperArm, 40.0f + 45.0f * reach, 0.0f, 4.0f);
  Set(p, Joint::RightLowerArm, 20.0f - 10.0f * reach);
  return p;
}

// Holding something out with the right hand.
Pose Give(float t) {
  Pose p;
  Rest(p, Breathe(t));
  float w = Settle(t);
  Set(p, Joint::Spine, -5.0f * w);
  // With w = 0 these are the arm angles from Rest, so the arm leaves its hanging position without
  // a jump and ends at 75 degrees.
  Set(p, Joint::RightUpperArm, 2.0f + 73.0f * w, 0.0f, 6.0f * (1.0f - w));
  Set(p, Joint::RightLowerArm, 8.0f + 2.0f * w);
  return p;
}

// Shin and thigh angles cancel (90 - 90), which keeps the shins vertical at every w while the hips
// sink. Only the hips offset and the legs are written; the caller poses the rest.
void Seated(Pose& p, float w) {
  p.hipsOffset.y = -0.42f * w;
  Set(p, Joint::LeftUpperLeg, 90.0f * w);
  Set(p, Joint::RightUpperLeg, 90.0f * w);
  Set(p, Joint::LeftLowerLeg, -90.0f * w);
  Set(p, Joint::RightLowerLeg, -90.0f * w);
}

Pose Sit(float t) {
  Pose p;
  Rest(p, Breathe(t));
  float w = Settle(t);
  Seated(p, w);
  Set(p, Joint::LeftUpperArm, 20.0f * w, 0.0f, -6.0f);
  Set(p, Joint::RightUpperArm, 20.0f * w, 0.0f, 6.0f);
  Set(p, Joint::LeftLowerArm, 8.0f + 37.0f * w);
  Set(p, Joint::RightLowerArm, 8.0f + 37.0f * w);
  return p;
}

// Seated, cards held in front, now and then one laid down.
Pose Play(float t) {
  Pose p;
  Seated(p, 1.0f);
  // The clamp drops the negative half of the sine and the fourth power narrows what remains,
  // giving one short gesture every 3 s: 0.06 at t = 0.25, 1 at t = 0.75, and 0 from 1.5 to 3.
  float lay = std::pow(std::max(0.0f, std::sin(kTau * t / 3.0f)), 4.0f);
  Set(p, Joint::Spine, -6.0f);
  Set(p, Joint::Head, -15.0f + 4.0f * std::sin(kTau * t / 2.0f));
  Set(p, Joint::LeftUpperArm, 35.0f, 0.0f, 12.0f);
  Set(p, Joint::LeftLowerArm, 60.0f);
  Set(p, Joint::RightUpperArm, 35.0f + 15.0f * lay, 0.0f, -12.0f);
  Set(p, Joint::RightLowerArm, 60.0f - 25.0f * lay);
  return p;
}

// Right arm swinging a hammer down onto what the left hand holds.
Pose Hammer(float t) {
  Pose p;
  // One blow every 0.6 s: swing is 1 at t = 0.15 with the upper arm raised to 150 degrees, and 0
  // at t = 0.45 with it down at 60.
  float swing = 0.5f + 0.5f * std::sin(kTau * t / 0.6f);
  Set(p, Joint::Spine, -12.0f + 4.0f * swing);
  Set(p, Joint::Head, -10.0f);
  Set(p, Joint::RightUpperArm, 60.0f + 90.0f * swing, 0.0f, 8.0f);
  Set(p, Joint::RightLowerArm, 30.0f + 40.0f * swing);
  Set(p, Joint::LeftUpperArm, 50.0f, 0.0f, 10.0f);
  Set(p, Joint::LeftLowerArm, 30.0f);
  Set(p, Joint::LeftUpperLeg, 10.0f);
  Set(p, Joint::RightUpperLeg, -5.0f);
  Set(p, Joint::LeftLowerLeg, -10.0f);
  Set(p, Joint::RightLowerLeg, -10.0f);
  return p;
}

// Crouched, both hands working in turn.
Pose Build(float t) {
  Pose p;
  float s = std::sin(kTau * t / 1.2f);
  p.hipsOffset.y = -0.22f;
  Set(p, Joint::Spine, -20.0f);
  Set(p, Joint::Head, -5.0f);
  Set(p, Joint::LeftUpperLeg, 45.0f);
  Set(p, Joint::RightUpperLeg, 45.0f);
  Set(p, Joint::LeftLowerLeg, -70.0f);
  Set(p, Joint::RightLowerLeg, -70.0f);
  // The opposite signs of s make the arms alternate, each between 40 and 70 degrees.
  Set(p, Joint::LeftUpperArm, 55.0f + 15.0f * s, 0.0f, 6.0f);
  Set(p, Joint::RightUpperArm, 55.0f - 15.0f * s, 0.0f, -6.0f);
  Set(p, Joint::LeftLowerArm, 35.0f);
  Set(p, Joint::RightLowerArm, 35.0f);
  return p;
}
}  // namespace

const char* JointName(Joint joint) {
  int i = static_cast<int>(joint);
  return i >= 0 && i < kJointCount ? kJointNames[i] : "?";
}

const char* PoseKindName(PoseKind kind) {
  int i = static_cast<int>(kind);
  return i >= 0 && i < kPoseKindCount ? kPoseNames[i] : "?";
}

// The match is exact and case-sensitive: "walk" is found, "Walk" gives nullopt.
std::optional<PoseKind> PoseKindFromName(std::string_view name) {
  for (int i = 0; i < kPoseKindCount; ++i)
    if (name == kPoseNames[i]) return static_cast<PoseKind>(i);
  return std::nullopt;
}

Pose SamplePose(PoseKind kind, float seconds) {
  // The finite test has to come first, because std::max(NaN, 0.0f) returns NaN and would spread
  // into the rotations.
  float t = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
  switch (kind) {
    case PoseKind::Idle: return Idle(t);
    case PoseKind::Walk: return Walk(t);
    case PoseKind::Pick: return Pick(t);
    case PoseKind::Give: return Give(t);
    case PoseKind::Sit: return Sit(t);
    case PoseKind::Play: return Play(t);
    case PoseKind::Hammer: return Hammer(t);
    case PoseKind::Build: return Build(t);
  }
  // Reached only by a value cast from outside the enum.
  return Idle(t);
}

Pose Blend(const Pose& a, const Pose& b, float weight) {
  // A NaN or infinite weight counts as 1, so the result is b.
  float w = std::isfinite(weight) ? std::clamp(weight, 0.0f, 1.0f) : 1.0f;
  Pose out;
  for (int i = 0; i < kJointCount; ++i) out.rotations[i] = glm::slerp(a.rotations[i], b.rotations[i], w);
  out.hipsOffset = glm::mix(a.hipsOffset, b.hipsOffset, w);
  return out;
}

}  // namespace engine
