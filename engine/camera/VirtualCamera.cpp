/*
 * Enters an enabled virtual camera in the current world's registry, and asks that registry which
 * one is live.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraRegistry.h"
#include "engine/core/Runtime.h"

namespace engine {

bool VirtualCamera::isLive() const {
  auto* reg = CameraRegistry::Current();
  return reg && reg->live() == this;
}

void VirtualCamera::OnEnable() {
  if (auto* reg = CameraRegistry::Current()) reg->Add(*this);
}

void VirtualCamera::OnDisable() {
  // Checked first because Runtime::Current() dereferences a pointer that is null without a world.
  if (Runtime::HasCurrent())
    if (auto* reg = Runtime::Current().Find<CameraRegistry>()) reg->Remove(*this);
}

}  // namespace engine
