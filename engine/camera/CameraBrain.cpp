/*
 * Each Tick asks the registry for the live virtual camera, decides between a cut and a blend when
 * it changed, and writes the resulting pose to this object's transform and Camera. The blend state
 * (from_, elapsed_, duration_, weight_) carries over between ticks.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

float CameraBrain::Ease(BlendStyle style, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (style) {
    case BlendStyle::Cut:
      return 1.0f;
    case BlendStyle::Linear:
      return t;
    case BlendStyle::EaseInOut:
      // Smoothstep, flat at both ends: t = 0.25 gives 0.15625 and t = 0.5 gives 0.5.
      return t * t * (3.0f - 2.0f * t);
  }
  return t;
}

CameraBrain::Pose CameraBrain::CurrentPose() const {
  Pose p;
  p.position = transform().position();
  p.rotation = transform().rotation();
  if (auto* cam = GetComponent<Camera>()) p.fieldOfView = cam->fieldOfView;
  return p;
}

void CameraBrain::Apply(const Pose& pose) {
  transform().SetPositionAndRotation(pose.position, pose.rotation);
  if (auto* cam = GetComponent<Camera>()) cam->fieldOfView = pose.fieldOfView;
}

void CameraBrain::Tick(float deltaSeconds) {
  VirtualCamera* target = CameraRegistry::Current() ? CameraRegistry::Current()->live() : nullptr;
  if (target != live_.get()) {
    // hadLive_ stays set once a camera has been live, so after a spell with none the next one is
    // blended to, not cut to.
    bool cut = !hadLive_ || !target || style == BlendStyle::Cut || blendTime <= 0.0f;
    if (target && !cut) {
      // From wherever the camera is now, so a blend cut short mid-way stays smooth.
      from_ = CurrentPose();
      elapsed_ = 0.0f;
      // Copied, so changing blendTime does not alter a blend under way; style is read again on
      // every tick.
      duration_ = blendTime;
      blending_ = true;
      weight_ = 0.0f;
    } else {
      blending_ = false;
      weight_ = 1.0f;
    }
    live_ = target;
    if (target) hadLive_ = true;
  }
  if (!target) return;  // nothing live: the camera stays where it is

  // Read afresh each tick, so a blend follows a target that is itself moving.
  Pose to;
  to.position = target->transform().position();
  to.rotation = target->transform().rotation();
  to.fieldOfView = target->fieldOfView;
  if (!blending_) {
    Apply(to);
    return;
  }
  // The tick that starts a blend already counts its own frame time: 0.25 s of a 1 s blend gives t
  // = 0.25 at once.
  elapsed_ += std::max(deltaSeconds, 0.0f);
  float t = duration_ > 0 ? elapsed_ / duration_ : 1.0f;
  // Frame times summed in float fall a hair short of the duration.
  if (t > 1.0f - 1e-5f) t = 1.0f;
  weight_ = Ease(style, t);
  Pose p;
  p.position = glm::mix(from_.position, to.position, weight_);
  p.rotation = glm::slerp(from_.rotation, to.rotation, weight_);
  p.fieldOfView = from_.fieldOfView + (to.fieldOfView - from_.fieldOfView) * weight_;
  Apply(p);
  if (t >= 1.0f) {
    blending_ = false;
    weight_ = 1.0f;
  }
}

void CameraBrain::OnEnable() {
  if (auto* reg = CameraRegistry::Current()) reg->Add(*this);
}

void CameraBrain::OnDisable() {
  if (Runtime::HasCurrent())
    if (auto* reg = Runtime::Current().Find<CameraRegistry>()) reg->Remove(*this);
}

}  // namespace engine
