#pragma once
// A studio character's clothing and name. The character's model carries the
// items of four slots; exactly one item of each slot is shown. The name is
// drawn from fixed tables when the character is first active.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

enum class ClothingSlot { Shirt = 0, Head = 1, Glasses = 2, Shoes = 3 };
inline constexpr int kClothingSlotCount = 4;

// One wearable item: its parts sit on the model's joints (a pair of shoes is
// two parts, one per foot) and are shown and hidden together.
struct ClothingItem {
  std::vector<engine::Ref<engine::SceneObject>> parts;
  void SetShown(bool shown) const;
  bool isShown() const;
};

class CharacterCustomization : public engine::Component {
 public:
  static constexpr std::array<std::string_view, 6> maleFirstNames{"John", "Alex", "Chris",
                                                                  "Pat",  "Sam",  "Taylor"};
  static constexpr std::array<std::string_view, 6> femaleFirstNames{"Jane", "Alice", "Kate",
                                                                    "Lucy", "Emily", "Taylor"};
  static constexpr std::array<std::string_view, 7> lastNames{"Smith",    "Doe",   "Johnson", "Brown",
                                                             "Williams", "Jones", "Garcia"};

  std::string firstName, lastName;
  bool isFemale = false;
  // None until the first draw.
  std::optional<std::string> FullName;
  std::vector<ClothingItem> shirts, heads, glasses, shoes;
  int currentShirtIndex = 0, currentHeadIndex = 0, currentGlassesIndex = 0, currentShoesIndex = 0;

  // The character's first activation: show the current items and draw a
  // name, replacing one drawn before (a hidden candidate gets its name here).
  void OnCreate() override;

  void EquipShirt(int index) { Equip(ClothingSlot::Shirt, index); }
  void EquipHead(int index) { Equip(ClothingSlot::Head, index); }
  void EquipGlasses(int index) { Equip(ClothingSlot::Glasses, index); }
  void EquipShoes(int index) { Equip(ClothingSlot::Shoes, index); }
  // Indices outside the slot's items are ignored.
  void Equip(ClothingSlot slot, int index);

  std::optional<std::string> GetFullName() const { return FullName; }
  std::string GenerateAndGetName();
  void GenerateName();
  // A kept character coming back: its name (kept through its first
  // activation, which would draw another) and its four items.
  void Keep(const std::string& fullName, const std::array<int, 4>& outfit);

  const std::vector<ClothingItem>& Items(ClothingSlot slot) const;
  std::vector<ClothingItem>& Items(ClothingSlot slot);
  int CurrentIndex(ClothingSlot slot) const;

 private:
  void RefreshClothing();
  std::optional<std::string> keptName_;
};

}  // namespace game
