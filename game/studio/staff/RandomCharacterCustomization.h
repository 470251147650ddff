#pragma once
// Dresses a character at random 0.1 s after it is created. Staff candidates
// are hidden from their creation until the character selection shows them.
//
// Put it on the character before its CharacterCustomization: a candidate
// hidden here then draws its name only when first shown.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/studio/staff/CharacterCustomization.h"

namespace game {

class RandomCharacterCustomization : public engine::Component {
 public:
  static constexpr float kDressDelaySeconds = 0.1f;

  engine::Ref<CharacterCustomization> characterCustomization;
  bool isCustomized = false;
  bool isLabor = false;

  void OnCreate() override;
  void DoRandomCustomization();
};

}  // namespace game
