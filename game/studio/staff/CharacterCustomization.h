#pragma once
// A studio character's clothing (one visible item in each of four slots) and
// its generated name. The slots hold parts of the character's own model.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class CharacterCustomization : public engine::Component {
 public:
  static constexpr std::array<const char*, 6> maleFirstNames{"John", "Alex", "Chris", "Pat", "Sam", "Taylor"};
  static constexpr std::array<const char*, 6> femaleFirstNames{"Jane", "Alice", "Kate",
                                                               "Lucy", "Emily", "Taylor"};
  static constexpr std::array<const char*, 7> lastNames{"Smith",    "Doe",   "Johnson", "Brown",
                                                        "Williams", "Jones", "Garcia"};

  std::string firstName, lastName;
  // Empty until the first draw.
  std::string FullName;
  bool isFemale = false;

  using Items = std::vector<engine::Ref<engine::SceneObject>>;
  Items shirts, heads, glasses, shoes;
  int currentShirt = 0, currentHead = 0, currentGlasses = 0, currentShoes = 0;

  void OnCreate() override;

  void EquipShirt(int index);
  void EquipHead(int index);
  void EquipGlasses(int index);
  void EquipShoes(int index);
  const std::string& GetFullName() const { return FullName; }
  const std::string& GenerateAndGetName();

 private:
  void Equip(const Items& items, int& current, int index);
  void RefreshClothing();
  void DrawName();
};

}  // namespace game
