#pragma once
// On the main camera: follows the live virtual camera, blending position,
// rotation and field of view from where the camera was to the new live one over
// blendTime (ease in-out). The first live camera is taken at once, and so is
// any change while blendTime is 0 or the style is Cut. Runs just before the
// frame is drawn, after everything else has moved.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class VirtualCamera;

enum class BlendStyle { Cut, EaseInOut, Linear };

class CameraBrain : public Component {
 public:
  float blendTime = 1.0f;
  BlendStyle style = BlendStyle::EaseInOut;
  // Blend on unscaled time (keeps moving while the game is paused).
  bool ignoreTimeScale = false;

  VirtualCamera* liveCamera() const { return live_.get(); }
  bool isBlending() const { return blending_; }
  // 0 at the start of a blend, 1 when done (after the ease).
  float blendWeight() const { return weight_; }

  // Called once per frame by the camera registry; public for tests that drive it.
  void Tick(float deltaSeconds);

  static float Ease(BlendStyle style, float t);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    float fieldOfView = 60.0f;
  };
  Pose CurrentPose() const;
  void Apply(const Pose& pose);

  Ref<VirtualCamera> live_;
  bool hadLive_ = false;
  bool blending_ = false;
  float elapsed_ = 0.0f;
  float duration_ = 0.0f;
  float weight_ = 1.0f;
  Pose from_;
};

}  // namespace engine
