#pragma once
// A virtual camera: a pose (its transform) and a field of view that the main
// camera takes on while it is live. Enabling one makes it live when its priority
// is the highest (among equal priorities the latest enabled wins); disabling it
// hands over to the next. The main camera's CameraBrain blends between them.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;

class VirtualCamera : public Component {
 public:
  int priority = 10;
  float fieldOfView = 60.0f;
  // A camera on this pose that draws into a render target (a movie camera).
  // While this virtual camera is live and the main camera has finished
  // blending onto it, the window shows the lens's picture, fitted to the
  // window, instead of drawing the scene again from the same place: the scene
  // is drawn once, into the lens's target, even while the lens's object is
  // inactive. Aim the lens (or this pose, its parent) and the screen follows.
  Ref<Camera> lens;

  bool isLive() const;
  // Set when enabled; orders equal priorities.
  uint64_t enableSequence() const { return enableSequence_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class CameraRegistry;
  uint64_t enableSequence_ = 0;
};

}  // namespace engine
