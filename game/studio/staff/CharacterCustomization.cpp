#include "game/studio/staff/CharacterCustomization.h"

#include "engine/core/Random.h"

namespace game {

void CharacterCustomization::OnCreate() {
  RefreshClothing();
  // Always drawn here, even over a name asked for before the character first showed.
  DrawName();
}

void CharacterCustomization::Equip(const Items& items, int& current, int index) {
  if (index < 0 || index >= static_cast<int>(items.size())) return;
  current = index;
  RefreshClothing();
}

void CharacterCustomization::EquipShirt(int index) {
  Equip(shirts, currentShirt, index);
}
void CharacterCustomization::EquipHead(int index) {
  Equip(heads, currentHead, index);
}
void CharacterCustomization::EquipGlasses(int index) {
  Equip(glasses, currentGlasses, index);
}
void CharacterCustomization::EquipShoes(int index) {
  Equip(shoes, currentShoes, index);
}

void CharacterCustomization::RefreshClothing() {
  for (const Items* slot : {&shirts, &heads, &glasses, &shoes})
    for (const auto& item : *slot)
      if (item) item->SetActive(false);
  const auto show = [](const Items& items, int index) {
    if (index >= 0 && index < static_cast<int>(items.size()) && items[index]) items[index]->SetActive(true);
  };
  show(shirts, currentShirt);
  show(heads, currentHead);
  show(glasses, currentGlasses);
  show(shoes, currentShoes);
}

void CharacterCustomization::DrawName() {
  const auto& first = isFemale ? femaleFirstNames : maleFirstNames;
  firstName = first[engine::Random::Range(0, static_cast<int>(first.size()))];
  lastName = lastNames[engine::Random::Range(0, static_cast<int>(lastNames.size()))];
  FullName = firstName + " " + lastName;
}

const std::string& CharacterCustomization::GenerateAndGetName() {
  if (FullName.empty()) DrawName();
  return FullName;
}

}  // namespace game
