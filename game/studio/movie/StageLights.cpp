/*
 * Swaps the sun for the key light while the movie camera is live or the recorder's lens is active
 * and enabled. Switch changes both lights and on_ together, and LightOn reads on_ to estimate a
 * surface's brightness.
 */
#include "game/studio/movie/StageLights.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"

namespace game {

void StageLights::OnStart() {
  on_ = true;
  Switch(false);
}

void StageLights::OnLateUpdate() {
  const bool wanted = (movieCamera && movieCamera->isLive()) ||
                      (lens && lens->object().activeInHierarchy() && lens->enabled());
  if (wanted != on_) Switch(wanted);
}

void StageLights::OnDisable() {
  // Late updates stop while the component is disabled, so the sun is given back here.
  if (on_) Switch(false);
}

void StageLights::Switch(bool on) {
  on_ = on;
  if (keyLight) keyLight->SetEnabled(on);
  if (sun) sun->SetEnabled(!on);
}

float StageLights::LightOn(glm::vec3 normal) const {
  float ambient = 0.45f;
  if (engine::RenderSystem* rs = engine::RenderSystem::Current()) {
    const glm::vec3 a = rs->ambientColor;
    ambient = (a.r + a.g + a.b) / 3.0f;
  }
  // Upright surfaces get 0.85 of the ambient (as the renderer shades them).
  float light = ambient * 0.85f;
  // With an ambient of 0.45 the base is 0.3825. A surface squarely facing the key light adds its
  // full intensity; one side-on or turned away adds nothing.
  if (on_ && keyLight && glm::length(normal) > 1e-6f)
    light += keyLight->intensity * std::max(0.0f, glm::dot(glm::normalize(normal), -keyLight->direction()));
  return light;
}

}  // namespace game
