#pragma once
// A virtual camera: a pose (its transform) and a field of view that the main
// camera takes on while it is live. Enabling one makes it live when its priority
// is the highest (among equal priorities the latest enabled wins); disabling it
// hands over to the next. The main camera's CameraBrain blends between them.
#include "engine/core/Component.h"

namespace engine {

class VirtualCamera : public Component {
 public:
  int priority = 10;
  float fieldOfView = 60.0f;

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
