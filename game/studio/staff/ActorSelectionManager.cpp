/*
 * Presents the cast actor on the movie shoot's actor screen and lets the player dress it. Enabling
 * the component refills the lists from CinemaActors, selects the current entry and asks StudioHud
 * for the customization camera. SelectCharacter does the switching: it shows one actor with its
 * buttons, passes its AnimationState on and records the index that Equip later works on. The two
 * character lists are filled together, so one index serves both.
 */
#include "game/studio/staff/ActorSelectionManager.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "game/studio/construction/AnimationController.h"
#include "game/studio/construction/AnimationState.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/BuildingManager.h"
#include "game/studio/construction/StudioHud.h"
#include "game/studio/staff/CinemaActors.h"

namespace game {

void ActorSelectionManager::OnCreate() {
  ClaimInstance(this, engine::Duplicate::RemoveObject);
}

void ActorSelectionManager::OnDestroy() {
  ReleaseInstance(this);
}

void ActorSelectionManager::OnEnable() {
  // Relies on the claim made in OnCreate: a second copy that does not hold Instance leaves the
  // screen and the cast alone.
  if (Instance != this) return;
  if (customizationUI) customizationUI->SetActive(true);
  InitializeCharacterCustomiztion();
  SelectCharacter(currentCharacterIndex);
  if (StudioHud::Instance) StudioHud::Instance->SetCameraMode(GetCustomizationCamera());
}

void ActorSelectionManager::InitializeCharacterCustomiztion() {
  CinemaActors* cast = CinemaActors::Instance;
  // Without a cast (or with an actor gone with its scene) there is nobody to show.
  if (!cast || cast->characterCustomizations.empty() || !cast->characterCustomizations[0]) return;
  // Cleared only after the cast has been checked, so a failed refill keeps the earlier lists.
  // Clearing first also stops repeated enabling from adding the same actor twice.
  characters.clear();
  characterCustomizations.clear();
  CharacterCustomization* actor = cast->characterCustomizations[0].get();
  characterCustomizations.emplace_back(actor);
  characters.emplace_back(actor->object());
}

void ActorSelectionManager::SelectCharacter(int index) {
  if (index < 0 || index >= static_cast<int>(characters.size())) return;
  for (const auto& c : characters)
    if (c) c->SetActive(false);
  ShowButtons(index);
  engine::SceneObject* actor = characters[static_cast<size_t>(index)].get();
  if (actor) actor->SetActive(true);
  if (AnimationController::Instance && actor)
    AnimationController::Instance->SetNewAnimationState(actor->GetComponent<AnimationState>());
  currentCharacterIndex = index;
  if (StudioHud::Instance) StudioHud::Instance->SetCameraMode(GetCustomizationCamera());
}

void ActorSelectionManager::ShowButtons(int index) {
  // Hides the whole set before showing one gender's buttons. A button listed for a gender but not
  // in totalButtons would stay up when the other gender is selected.
  for (const auto& b : totalButtons)
    if (b) b->SetActive(false);
  if (index < 0 || index >= static_cast<int>(characterCustomizations.size())) return;
  CharacterCustomization* c = characterCustomizations[static_cast<size_t>(index)].get();
  const auto& shown = c && c->isFemale ? femaleButtons : maleButtons;
  for (const auto& b : shown)
    if (b) b->SetActive(true);
}

void ActorSelectionManager::NextCharacter() {
  if (characters.empty()) return;
  // Wraps at the end: with 3 characters, index 2 becomes 3 and then 0. With a single actor it
  // selects the same one again.
  int index = currentCharacterIndex + 1;
  if (index >= static_cast<int>(characters.size())) index = 0;
  SelectCharacter(index);
}

void ActorSelectionManager::PreviousCharacter() {
  if (characters.empty()) return;
  int index = currentCharacterIndex - 1;
  if (index < 0) index = static_cast<int>(characters.size()) - 1;
  SelectCharacter(index);
}

void ActorSelectionManager::Equip(ClothingSlot slot, int index) {
  if (currentCharacterIndex < 0 || currentCharacterIndex >= static_cast<int>(characterCustomizations.size()))
    return;
  if (CharacterCustomization* c = characterCustomizations[static_cast<size_t>(currentCharacterIndex)].get())
    c->Equip(slot, index);
}

engine::VirtualCamera* ActorSelectionManager::GetCustomizationCamera() {
  // Looked up until found, then kept in vCharacterCam. The result is null while there is no third
  // building or it has no such camera.
  if (!vCharacterCam) {
    auto* buildings = scene().FindObjectOfType<BuildingManager>(true);
    if (buildings && buildings->buildings.size() > 2 && buildings->buildings[2])
      vCharacterCam = buildings->buildings[2]->customizationvCamTransform;
  }
  return vCharacterCam.get();
}

}  // namespace game
