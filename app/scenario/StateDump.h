#pragma once
// The state dump ("dump state"): the sections each mode registers (see
// scenes/kit/StateSections.h), read by dotted keys; and the object tree of
// the scene ("dump scene").
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"
#include "scenes/kit/StateSections.h"

namespace app::scenario {

using scenes::state::AddStateSection;
using scenes::state::State;
using scenes::state::StateSection;

State DumpState(engine::Scene& scene);

// One part of a key: a name, an array index, or a quoted name that may hold dots.
struct KeyPart {
  std::string text;
  bool quoted = false;
};
// A key with dots ("shop.cash", "shop.shelves.Rack 1/Shelf 2.count"; array
// elements by index: "hud.buttons.0"), whose parts may be quoted with \" and
// \\ inside (collection.cards."ID", ui."HUD/Cash/Amount".text). False, with the
// reason, for a quote left open or one not standing for a whole part.
bool ParseKey(std::string_view key, std::vector<KeyPart>& parts, std::string& error);
std::string KeyText(const std::vector<KeyPart>& parts);
// The value at the key; null when there is none (or the key is malformed).
const State* StateAt(const State& state, const std::vector<KeyPart>& parts);
const State* StateAt(const State& state, std::string_view key);

// A UI element as a tester reads it: whether it is shown, and what its
// label, image, button, toggle or slider holds ("text", "color" as
// "#RRGGBB", "texture", "interactable", "on", "value", "min", "max"), and
// whether a tween moves it now ("tweening"), whether a particle burst's
// pieces fly ("playing") and how often it was played ("plays").
State UiState(const engine::SceneObject& element);
std::string ColorText(glm::vec4 color);

// One object a line, indented by depth: name, tag, layer, inactive flag,
// components and the text of labels.
std::string DumpScene(const engine::Scene& scene);

// "engine::ui::Text" -> "Text": the component's class name without namespaces.
std::string ComponentName(const engine::Component& component);

}  // namespace app::scenario
