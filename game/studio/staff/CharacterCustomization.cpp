/*
 * Keeps a character's outfit and name. An outfit is one index per clothing slot; Equip changes an
 * index and RefreshClothing then brings the visibility of the model's parts in line with all four.
 * The name comes from GenerateName, unless Keep has stored one, which OnCreate then restores
 * instead of drawing.
 */
#include "game/studio/staff/CharacterCustomization.h"

#include "engine/core/Random.h"

namespace game {

void ClothingItem::SetShown(bool shown) const {
  for (const auto& part : parts)
    if (part) part->SetActive(shown);
}

bool ClothingItem::isShown() const {
  for (const auto& part : parts)
    if (part && part->activeSelf()) return true;
  return false;
}

void CharacterCustomization::OnCreate() {
  RefreshClothing();
  if (keptName_)
    FullName = keptName_;
  else
    GenerateName();
}

// Can run before OnCreate, which finds keptName_ and leaves the name alone. The name is split at
// its first space: "Jane Doe" gives "Jane" and "Doe", while a name without a space becomes the
// first name whole, with an empty last name. An outfit index outside its slot leaves that slot's
// current item.
void CharacterCustomization::Keep(const std::string& fullName, const std::array<int, 4>& outfit) {
  keptName_ = fullName;
  FullName = fullName;
  const size_t space = fullName.find(' ');
  firstName = fullName.substr(0, space);
  lastName = space == std::string::npos ? "" : fullName.substr(space + 1);
  Equip(ClothingSlot::Shirt, outfit[0]);
  Equip(ClothingSlot::Head, outfit[1]);
  Equip(ClothingSlot::Glasses, outfit[2]);
  Equip(ClothingSlot::Shoes, outfit[3]);
}

std::vector<ClothingItem>& CharacterCustomization::Items(ClothingSlot slot) {
  switch (slot) {
    case ClothingSlot::Shirt:
      return shirts;
    case ClothingSlot::Head:
      return heads;
    case ClothingSlot::Glasses:
      return glasses;
    case ClothingSlot::Shoes:
      break;
  }
  return shoes;
}

const std::vector<ClothingItem>& CharacterCustomization::Items(ClothingSlot slot) const {
  // The other overload only picks a vector and writes nothing, so the cast changes no state.
  return const_cast<CharacterCustomization*>(this)->Items(slot);
}

int CharacterCustomization::CurrentIndex(ClothingSlot slot) const {
  switch (slot) {
    case ClothingSlot::Shirt:
      return currentShirtIndex;
    case ClothingSlot::Head:
      return currentHeadIndex;
    case ClothingSlot::Glasses:
      return currentGlassesIndex;
    case ClothingSlot::Shoes:
      break;
  }
  return currentShoesIndex;
}

void CharacterCustomization::Equip(ClothingSlot slot, int index) {
  if (index < 0 || index >= static_cast<int>(Items(slot).size())) return;
  switch (slot) {
    case ClothingSlot::Shirt:
      currentShirtIndex = index;
      break;
    case ClothingSlot::Head:
      currentHeadIndex = index;
      break;
    case ClothingSlot::Glasses:
      currentGlassesIndex = index;
      break;
    case ClothingSlot::Shoes:
      currentShoesIndex = index;
      break;
  }
  RefreshClothing();
}

void CharacterCustomization::RefreshClothing() {
  // Everything is hidden before anything is shown, so a part shared by two items ends up visible
  // if either is current. A slot whose index is outside its list, such as an empty one, shows
  // nothing.
  for (int s = 0; s < kClothingSlotCount; ++s)
    for (const ClothingItem& item : Items(static_cast<ClothingSlot>(s))) item.SetShown(false);
  for (int s = 0; s < kClothingSlotCount; ++s) {
    auto slot = static_cast<ClothingSlot>(s);
    const auto& items = Items(slot);
    int current = CurrentIndex(slot);
    if (current >= 0 && current < static_cast<int>(items.size()))
      items[static_cast<size_t>(current)].SetShown(true);
  }
}

void CharacterCustomization::GenerateName() {
  const auto& firstNames = isFemale ? femaleFirstNames : maleFirstNames;
  // The bounds 6 and 7 match the lengths of the name tables and have to change with them.
  firstName = std::string(firstNames[static_cast<size_t>(engine::Random::Range(0, 6))]);
  lastName = std::string(lastNames[static_cast<size_t>(engine::Random::Range(0, 7))]);
  FullName = firstName + " " + lastName;
}

std::string CharacterCustomization::GenerateAndGetName() {
  // Draws only when there is no name yet, so repeated calls give the same one and the final
  // dereference has a value.
  if (!FullName || FullName->empty()) GenerateName();
  return *FullName;
}

}  // namespace game
