/*
 * Keeps lists of the enabled cameras, virtual cameras and brains, which add and remove themselves
 * as they are enabled and disabled. A Render stage hook ticks the brains, and each brain calls
 * back into live() to learn which virtual camera to follow. The lists hold plain pointers and own
 * nothing.
 */
#include "engine/camera/CameraRegistry.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
template <typename T>
void Erase(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}
template <typename T>
void AddOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
}  // namespace

CameraRegistry::CameraRegistry(Runtime& runtime) : runtime_(runtime) {
  // Before the renderer's hook (order 0) so the drawn pose is this frame's.
  hookId_ = runtime.AddStageHook(Stage::Render, [this] { TickBrains(); }, -100);
}

// The hook captures this, so it must not outlive the registry.
CameraRegistry::~CameraRegistry() { runtime_.RemoveStageHook(hookId_); }

CameraRegistry* CameraRegistry::Current() {
  if (!Runtime::HasCurrent()) return nullptr;
  return &Runtime::Current().Get<CameraRegistry>();
}

void CameraRegistry::Add(Camera& camera) { AddOnce(cameras_, &camera); }
void CameraRegistry::Remove(Camera& camera) { Erase(cameras_, &camera); }

void CameraRegistry::Add(VirtualCamera& camera) {
  // Stamped even when the camera is already listed, so adding it again makes it the newest.
  camera.enableSequence_ = ++enableClock_;
  AddOnce(virtualCameras_, &camera);
}
void CameraRegistry::Remove(VirtualCamera& camera) { Erase(virtualCameras_, &camera); }

VirtualCamera* CameraRegistry::live() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : virtualCameras_) {
    // Highest priority wins, then the latest enabled: with priorities 10, 10, 5 and sequences 3,
    // 5, 9, the second is live.
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->enableSequence() > best->enableSequence()))
      best = v;
  }
  return best;
}

void CameraRegistry::Add(CameraBrain& brain) { AddOnce(brains_, &brain); }
void CameraRegistry::Remove(CameraBrain& brain) { Erase(brains_, &brain); }

void CameraRegistry::TickBrains() {
  // Iterates a copy because a Tick may change brains_. The lookup compares pointers only, so a
  // brain removed meanwhile is skipped without being touched.
  auto brains = brains_;
  for (CameraBrain* b : brains)
    if (std::find(brains_.begin(), brains_.end(), b) != brains_.end())
      b->Tick(b->ignoreTimeScale ? runtime_.unscaledDeltaTime : runtime_.deltaTime);
}

}  // namespace engine
