#pragma once
// Presents candidate characters one at a time, laborers (StaffType None) and
// staff rows alike: flies the character camera to a framing in front of the
// candidate, shows its generated name and opens the hire panel, forwards hire
// and reject to the candidate, and steps to the next or previous one. When
// the list runs empty the player's camera is live again.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"
#include "game/studio/staff/CameraOffset.h"
#include "game/studio/staff/StaffType.h"

namespace engine {
class Transform;
class VirtualCamera;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

class CharacterCustomization;
class IStaff;
class IStaffHirePanel;

class CharacterSelectionManager : public engine::Component,
                                  public engine::SingleInstance<CharacterSelectionManager> {
 public:
  static constexpr float kFlightSeconds = 2.0f;
  static constexpr float kStaffRevealSeconds = 1.0f;

  engine::Ref<engine::ui::Text> nameText;
  std::vector<engine::Ref<engine::SceneObject>> characters;
  std::vector<engine::Ref<CharacterCustomization>> characterCustomizations;
  engine::Ref<engine::SceneObject> customizationUI;
  engine::Ref<engine::VirtualCamera> vCharacterCam;
  // 0 frames laborers, 1 staff.
  std::vector<CameraOffset> offsetCameras;
  int currentCharacterIndex = 0;
  StaffType staffType = StaffType::None;
  // The staff manager (an IStaffHirePanel); staff presentations need it.
  engine::Ref<engine::Component> staffManager;

  void OnCreate() override;
  void OnDestroy() override;

  void ClearList();
  void AddCharacter(engine::SceneObject& character);
  void Initialization(StaffType type);
  void SelectCharacter(int index);
  void SelectCharacter(int index, std::function<void()> onArrived);
  void NextCharacter();
  void PreviousCharacter();
  void RemoveCharacter(engine::SceneObject& character);
  void RemoveCharacter();
  void RemoveLastCharacter(engine::SceneObject& character);
  void OnHiredButton();
  void OnRejectButton();
  void ShowPanel();
  void ShowSimpleHirePanel();
  void ShowDetailHirePanel();
  void HideHirePanel();
  void EquipShirt(int index);
  void EquipHead(int index);
  void EquipGlasses(int index);
  void EquipShoes(int index);
  void MoveCameraInHireMode(engine::Transform& character, engine::Transform& extra,
                            std::function<void()> onArrived);
  void SetStaffType(StaffType type) { staffType = type; }
  // Appends the cast's customizations (only while a cast list exists).
  void InitializeCharacterCustomization(
      const std::vector<engine::Ref<CharacterCustomization>>& customizations);

  engine::SceneObject* presentedCharacter() const;
  IStaffHirePanel* StaffPanel() const;
  // The presented character's hire and reject side.
  IStaff* PresentedStaff() const;

 private:
  bool IsLaborHire() const { return staffType == StaffType::None; }
  std::string NameOf(int index) const;
  void DropOtherKinds();
  void Frame(engine::Transform& character, std::function<void()> onArrived);
  void FlyFromMainCamera();
  void BackToGame();
  void Equip(int index, void (CharacterCustomization::*equip)(int));
  int IndexOf(const engine::SceneObject& character) const;
};

}  // namespace game
