#pragma once
// The enabled cameras and virtual cameras of the running world. Components
// register themselves; everything else asks Camera::main(), Camera::allCameras()
// or CameraRegistry::live().
// Threads: main thread only, like the scene it serves.
#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class VirtualCamera;
class CameraBrain;
class Runtime;

class CameraRegistry {
 public:
  explicit CameraRegistry(Runtime& runtime);
  ~CameraRegistry();

  // Null when there is no running world.
  static CameraRegistry* Current();

  void Add(Camera& camera);
  void Remove(Camera& camera);
  const std::vector<Camera*>& cameras() const { return cameras_; }

  void Add(VirtualCamera& camera);
  void Remove(VirtualCamera& camera);
  // The live virtual camera: the highest priority, the latest enabled among equals.
  VirtualCamera* live() const;
  const std::vector<VirtualCamera*>& virtualCameras() const { return virtualCameras_; }

  // Brains tick once a frame, just before the frame is drawn.
  void Add(CameraBrain& brain);
  void Remove(CameraBrain& brain);
  void TickBrains();

 private:
  Runtime& runtime_;
  int hookId_ = 0;
  std::vector<Camera*> cameras_;  // enable order
  std::vector<VirtualCamera*> virtualCameras_;
  std::vector<CameraBrain*> brains_;
  uint64_t enableClock_ = 0;
};

}  // namespace engine
