#pragma once
// The movie shoot's actor screen: shows the cast actor with the clothing
// buttons of its gender, hands it to the animation controls, and frames it
// with the customization camera.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"
#include "game/studio/staff/CharacterCustomization.h"

namespace engine {
class VirtualCamera;
}

namespace game {

class ActorSelectionManager : public engine::Component, public engine::SingleInstance<ActorSelectionManager> {
 public:
  std::vector<engine::Ref<engine::SceneObject>> characters;
  std::vector<engine::Ref<CharacterCustomization>> characterCustomizations;
  std::vector<engine::Ref<engine::SceneObject>> maleButtons, femaleButtons, totalButtons;
  engine::Ref<engine::SceneObject> customizationUI;
  // None: the third building's customization camera, taken on first use.
  engine::Ref<engine::VirtualCamera> vCharacterCam;
  int currentCharacterIndex = 0;

  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

  void InitializeCharacterCustomiztion();
  void SelectCharacter(int index);
  void ShowButtons(int index);
  void NextCharacter();
  void PreviousCharacter();
  void EquipShirt(int index) { Equip(ClothingSlot::Shirt, index); }
  void EquipHead(int index) { Equip(ClothingSlot::Head, index); }
  void EquipGlasses(int index) { Equip(ClothingSlot::Glasses, index); }
  void EquipShoes(int index) { Equip(ClothingSlot::Shoes, index); }
  engine::VirtualCamera* GetCustomizationCamera();

 private:
  void Equip(ClothingSlot slot, int index);
};

}  // namespace game
