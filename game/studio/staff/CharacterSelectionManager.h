#pragma once
// The carousel of characters, one at a time. For hiring (the scene's
// Instance) it presents candidates, laborers (StaffType None) and staff rows
// alike: flies the character camera to a framing in front of the candidate,
// shows its generated name and opens the hire panel, forwards hire and reject
// to the candidate, and steps to the next or previous one; when the list runs
// empty the player's camera is live again. On the movie shoot's actor screen
// (Carousel::Cast) it shows the cast actor with the clothing buttons of its
// gender, hands it to the animation controls and frames it with the
// customization camera. Either way the cameras it wants are asked for through
// cameraWanted, which the scene hands to the HUD.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/core/SingleInstance.h"
#include "game/studio/staff/CameraOffset.h"
#include "game/studio/staff/CharacterCustomization.h"
#include "game/studio/staff/StaffType.h"

namespace engine {
class Transform;
class VirtualCamera;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {

class IStaff;
class IStaffHirePanel;

class CharacterSelectionManager : public engine::Component,
                                  public engine::SingleInstance<CharacterSelectionManager> {
 public:
  static constexpr float kFlightSeconds = 2.0f;
  static constexpr float kStaffRevealSeconds = 1.0f;

  enum class Carousel { Candidates, Cast };
  // Only the candidates' carousel is the scene's Instance.
  explicit CharacterSelectionManager(Carousel kind = Carousel::Candidates) : carousel(kind) {}
  const Carousel carousel;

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
  // The actor screen's clothing buttons, by the cast actor's gender.
  std::vector<engine::Ref<engine::SceneObject>> maleButtons, femaleButtons, totalButtons;
  // The camera to make live, and the player's camera back; heard where the
  // scene is built.
  engine::Signal<engine::VirtualCamera*> cameraWanted;
  engine::Signal<> playersCameraWanted;

  void OnCreate() override;
  void OnEnable() override;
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
  void EquipShirt(int index) { Equip(ClothingSlot::Shirt, index); }
  void EquipHead(int index) { Equip(ClothingSlot::Head, index); }
  void EquipGlasses(int index) { Equip(ClothingSlot::Glasses, index); }
  void EquipShoes(int index) { Equip(ClothingSlot::Shoes, index); }
  void MoveCameraInHireMode(engine::Transform& character, engine::Transform& extra,
                            std::function<void()> onArrived);
  void SetStaffType(StaffType type) { staffType = type; }
  // Appends the cast's customizations (only while a cast list exists).
  void InitializeCharacterCustomization(
      const std::vector<engine::Ref<CharacterCustomization>>& customizations);
  // The actor screen: the list becomes the cast list's first actor.
  void InitializeCharacterCustomiztion();
  // Shows the clothing buttons of the gender of the character at index.
  void ShowButtons(int index);
  // The actor screen's camera: vCharacterCam, or the third building's
  // customization camera, taken on first use.
  engine::VirtualCamera* GetCustomizationCamera();

  engine::SceneObject* presentedCharacter() const;
  IStaffHirePanel* StaffPanel() const;

  // While a candidate is carried from the candidate's view, the view rises to
  // take in the candidate and its room together, both above the hire panel.
  void FrameDrag(const engine::Transform& character, glm::vec3 room);
  // A drop away from the room: the view is back on the candidate at once.
  void FrameAfterDrag(engine::Transform& character);
  static constexpr float kDragFrameSeconds = 0.6f;
  // The presented character's hire and reject side.
  IStaff* PresentedStaff() const;

 private:
  bool IsLaborHire() const { return staffType == StaffType::None; }
  std::string NameOf(int index) const;
  void DropOtherKinds();
  void Frame(engine::Transform& character, std::function<void()> onArrived);
  void FlyFromMainCamera();
  void BackToGame();
  void SelectCast(int index);
  void Equip(ClothingSlot slot, int index);
  int IndexOf(const engine::SceneObject& character) const;

  bool dragFramed_ = false;
};

}  // namespace game
