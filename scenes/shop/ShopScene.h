#pragma once
// "Shop Gameplay": a small card shop of 20 x 14 m with three racks, the
// counter, the laptop desk, display and card-play tables, and the street.
#include "engine/core/Scene.h"

namespace scenes {

inline constexpr const char* kShopScene = "Shop Gameplay";

void BuildShop(engine::Scene& scene);

}  // namespace scenes
