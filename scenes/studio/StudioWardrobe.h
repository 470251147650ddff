#pragma once
// What the studio's characters wear: for each kind of character an outfit of
// items in four slots (shirts, heads, glasses, shoes), built onto the joints
// of its mannequin, so that a row of candidates reads at a glance.
#include <array>
#include <string>
#include <vector>

#include "engine/anim/Mannequin.h"
#include "engine/core/SceneObject.h"
#include "game/studio/staff/CharacterCustomization.h"

namespace scenes::studio {

enum class Outfit { Laborer, Writer, Director, Actor, Production };

// The items' names per slot (shirt, head, glasses, shoes), as the clothing buttons show them.
const std::array<std::vector<std::string>, game::kClothingSlotCount>& OutfitItemNames(Outfit outfit);

// Builds the mannequin's rig now, puts every item of the outfit on its
// joints, and adds the random dressing and the customization (in that order:
// a staff candidate is hidden by the first and draws its name when shown).
game::CharacterCustomization& Dress(engine::SceneObject& character, engine::Mannequin& body, Outfit outfit,
                                    bool isFemale, bool isLabor);

}  // namespace scenes::studio
