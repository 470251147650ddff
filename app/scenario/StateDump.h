#pragma once
// What a player would say about the game right now, as JSON ("dump state"),
// and the object tree of the scene ("dump scene").
//
// The state is built by sections, each adding the keys it knows about for the
// current scene. A new part of the game adds its keys with one more section:
//
//   AddStateSection("orders", [](engine::Scene& scene, State& state) {
//     if (auto* orders = ...) state["shop"]["cart"] = ...;
//   });
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/core/Scene.h"

namespace app::scenario {

using State = nlohmann::ordered_json;
using StateSection = std::function<void(engine::Scene& scene, State& state)>;

// Sections run in the order added; the built-in ones come first.
void AddStateSection(std::string name, StateSection section);
State DumpState(engine::Scene& scene);

// A key with dots ("shop.cash", "shop.shelves.Rack 1/Shelf 2.count"; array
// elements by index: "hud.buttons.0"); null when there is no such key.
const State* StateAt(const State& state, std::string_view dottedKey);

// One object a line, indented by depth: name, tag, layer, inactive flag,
// components and the text of labels.
std::string DumpScene(const engine::Scene& scene);

// "engine::ui::Text" -> "Text": the component's class name without namespaces.
std::string ComponentName(const engine::Component& component);

}  // namespace app::scenario
