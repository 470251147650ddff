#pragma once
// The state dump ("dump state"): the sections each mode registers (see
// scenes/kit/StateSections.h), read by dotted keys; and the object tree of
// the scene ("dump scene").
#include <string>
#include <string_view>

#include "engine/core/Scene.h"
#include "scenes/kit/StateSections.h"

namespace app::scenario {

using scenes::state::AddStateSection;
using scenes::state::State;
using scenes::state::StateSection;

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
