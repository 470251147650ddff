#include "game/studio/staff/RandomCharacterCustomization.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace game {

void RandomCharacterCustomization::OnCreate() {
  if (!characterCustomization) characterCustomization = GetComponent<CharacterCustomization>();
  // Scheduled on the runtime before the object is hidden: the dressing is due
  // while the candidate is still out of sight (a hidden component's own
  // delayed calls would be dropped).
  engine::Runtime::Current().AddDelayedCall(*this, kDressDelaySeconds, -1.0f,
                                            [this] { DoRandomCustomization(); });
  if (!isLabor) object().SetActive(false);
}

void RandomCharacterCustomization::DoRandomCustomization() {
  if (isCustomized) return;
  engine::Log::Info("Random");
  isCustomized = true;
  CharacterCustomization* c = characterCustomization.get();
  if (!c) {
    engine::Log::Error("CharacterCustomization component not found on the character.");
    return;
  }
  auto draw = [&](ClothingSlot slot) {
    return engine::Random::Range(0, static_cast<int>(c->Items(slot).size()));
  };
  int shirt = draw(ClothingSlot::Shirt);
  int head = draw(ClothingSlot::Head);
  int glasses = draw(ClothingSlot::Glasses);
  int shoes = draw(ClothingSlot::Shoes);
  c->EquipShirt(shirt);
  c->EquipHead(head);
  c->EquipGlasses(glasses);
  c->EquipShoes(shoes);
}

}  // namespace game
