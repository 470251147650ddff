#pragma once
// What a player would say about the game right now, by sections: each mode
// registers the sections that know its scenes, and `dump state` (and the
// bot) read their sum as JSON.
//
//   AddStateSection("orders", [](engine::Scene& scene, State& state) {
//     if (auto* orders = ...) state["shop"]["cart"] = ...;
//   });
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace scenes::state {

using State = nlohmann::ordered_json;
using StateSection = std::function<void(engine::Scene& scene, State& state)>;

// Sections run in the order first added; adding a name again replaces that
// section in its place, so registering twice is harmless.
void AddStateSection(const std::string& name, StateSection section);
// "scene" first, then every section's keys.
State CollectState(engine::Scene& scene);
// "scene" and the keys of the named sections only, for a reader that looks
// at a few keys often (the bot's cash).
State CollectSections(engine::Scene& scene, const std::vector<std::string>& names);

// Helpers the sections share.
std::string PathOf(const engine::SceneObject& object);
// Metres to the centimetre, never "-0".
double Centimetres(float v);

}  // namespace scenes::state
