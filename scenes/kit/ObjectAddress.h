#pragma once
// Objects named the way a tester names them: by name (the first match
// anywhere) or by a path of names from a root, where any part may carry its
// index among same-named siblings, counted from 0 in the order they were
// made: "Laborer#3", "Writers/Candidate#1/Pointer". A bare "Name#N" counts
// among the siblings of the first object of that name.
//
//   engine::SceneObject* third = scenes::FindAddressed(scene, "Laborer#2", true);
//   scenes::AddressOf(*third) == "Laborer#2"
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Scene.h"

namespace scenes {

// The object at the address; inactive ones too when asked. An indexed part
// counts inactive siblings as well, so an index does not move when one hides.
engine::SceneObject* FindAddressed(const engine::Scene& scene, std::string_view address,
                                   bool includeInactive);

// The shortest address that finds this object again: its name, with "#N"
// when it has same-named siblings, or its path from the root when the name
// alone leads elsewhere.
std::string AddressOf(const engine::SceneObject& object);

// The object's index among its same-named siblings; none when it has none.
std::optional<int> SiblingIndex(const engine::SceneObject& object);

}  // namespace scenes
