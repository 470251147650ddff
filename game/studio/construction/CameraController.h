#pragma once
// The studio's overhead camera, moved by touch: one finger pans over the lot,
// two fingers pinch to zoom, held inside the lot's rectangle and between a
// lowest and a highest height. On the desktop the mouse reads as touch (a
// left-button drag pans, each wheel notch is a small spread or pinch), and
// W A S D or the arrow keys pan as well.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TransformRef.h"
#include "engine/tween/Tween.h"

namespace engine {
class VirtualCamera;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

class CameraController : public engine::Component {
 public:
  float panSpeed = 20.0f;
  float zoomSpeed = 5.0f;
  float minZoom = 5.0f;
  float maxZoom = 30.0f;
  glm::vec3 panLimitMin{-20.0f, 0.0f, -20.0f};
  glm::vec3 panLimitMax{20.0f, 0.0f, 20.0f};
  engine::Ref<engine::VirtualCamera> vcam;
  engine::TransformRef cameraTransform;
  glm::vec2 lastTouchPosition{0.0f};
  bool canPan = true;
  engine::Ref<engine::ui::Text> canPanText;
  // Metres a second the keys move the camera.
  float keyPanSpeed = 14.0f;
  // Each touch's pinch movement times this is the zoom.
  static constexpr float kPinchFactor = 0.01f;

  void OnStart() override;
  void OnUpdate() override;

  void EnablePanning(bool enabled) { canPan = enabled; }
  // Whether a pan, pinch, wheel or key of the player moved the camera in
  // the last `seconds` of unscaled time.
  bool MovedByPlayerWithin(float seconds) const;
  void Zoom(float amount);
  void Pan(glm::vec2 screenDelta);
  void ClampPosition();

 private:
  void HandleTouches();
  void HandleKeys();
  void MarkPlayerMove();
  engine::Tween clamp_;
  bool playerMoved_ = false;
  float lastPlayerMove_ = 0.0f;
};

}  // namespace game
