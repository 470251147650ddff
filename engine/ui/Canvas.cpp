/*
 * Turns a window size into a scale for the canvas, and keeps the canvas registered with UiSystem
 * from OnEnable until it is disabled or destroyed.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

float Canvas::ScaleFactorFor(int screenWidth, int screenHeight) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0)
    return 1.0f;
  // Blend in log space so that a half-way match treats doubling width and height alike.
  float logW = std::log2(screenWidth / referenceResolution.x);
  float logH = std::log2(screenHeight / referenceResolution.y);
  // The smaller ratio wins: a 1024 x 768 window gives min(0.8, 1.067) = 0.8, so the canvas spans
  // 1280 x 960 units.
  if (expand) return std::exp2(std::min(logW, logH));
  float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(logW + (logH - logW) * m);
}

float Canvas::scaleFactor() const { return ScaleFactorFor(Screen::width(), Screen::height()); }

void Canvas::OnEnable() { UiSystem::Get().Register(*this); }

void Canvas::OnDisable() {
  if (auto* ui = Runtime::Current().Find<UiSystem>()) ui->Unregister(*this);
}

void Canvas::OnDestroy() { OnDisable(); }

}  // namespace engine::ui
