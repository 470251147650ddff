#pragma once
// Cameras: what the player sees, and conversions between the screen and the world.
//
//   auto& cam = object.AddComponent<engine::Camera>();   // tag the object "MainCamera"
//   cam.fieldOfView = 60; cam.cullingMask = engine::Layers::GetMask({"Default"});
//   engine::Camera* main = engine::Camera::main();
//   engine::Ray ray = main->ScreenPointToRay(engine::Input::mousePosition());
//   glm::vec3 screen = main->WorldToScreenPoint(worldPoint);  // x, y pixels; z = depth
//
// Screen points are window pixels, origin top-left, y down (the convention of the
// UI and of input); viewport points are the same divided by the size: (0, 0) top-left,
// (1, 1) bottom-right. A camera looks along its transform's -Z with +Y up.
// A camera draws layer n when bit n of cullingMask is set. An overlay camera draws
// over the world after the main camera with the depth cleared (the "Examine" layer).
// With targetTexture set the camera draws into that target instead of the window.
//
// Virtual cameras (VirtualCamera.h) are poses the main camera follows; CameraBrain.h
// blends between them.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Ray.h"

namespace engine {

// Something a camera can draw into instead of the window; the renderer's
// RenderTarget is one. Cameras only need its size.
class CameraTarget {
 public:
  virtual ~CameraTarget() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
};

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 500.0f;
  uint32_t cullingMask = Layers::kEverything;
  // Cameras draw in increasing depth; overlays always after non-overlays.
  float depth = 0.0f;
  bool isOverlay = false;
  // With isOverlay: the one layer drawn (-1: whatever cullingMask says).
  int overlayLayer = -1;
  glm::vec4 clearColor{0.53f, 0.70f, 0.86f, 1.0f};
  std::shared_ptr<CameraTarget> targetTexture;

  // The enabled camera tagged "MainCamera", else the first enabled non-overlay one.
  static Camera* main();
  // Enabled cameras in drawing order: non-overlays by depth, then overlays by depth.
  static std::vector<Camera*> allCameras();

  // The layers this camera draws (the overlay layer for overlays that name one).
  uint32_t effectiveMask() const;
  bool DrawsLayer(int layer) const;
  void SetLayerVisible(int layer, bool visible);

  // Size of what the camera draws into: its target, or the screen.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix() const;
  // The same lens for a picture of another shape (a capture into a target).
  glm::mat4 ProjectionMatrix(float aspect) const;

  // x, y in screen pixels; z is the distance in front of the camera along its view.
  glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
  // screen.z is the distance in front of the camera.
  glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
  glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
  // From the near plane through the point, unit direction.
  Ray ScreenPointToRay(glm::vec2 screen) const;
  Ray ViewportPointToRay(glm::vec2 viewport) const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
