/*
 * Handles one room in the hiring flow: it places a dropped character, opens or closes the shared
 * staff panel for its own kind, and switches outline and pick volume together. Both of those parts
 * are looked up on demand, and each is optional.
 */
#include "game/studio/staff/StaffRoom.h"

#include "engine/physics/Shape.h"
#include "engine/render/Outline.h"
#include "game/studio/staff/StaffManager.h"

namespace game {

void StaffRoom::Initialization() {
  if (!outline) outline = GetComponent<engine::Outline>();
  if (!pickVolume) pickVolume = GetComponent<engine::Shape>();
}

void StaffRoom::OnDropObject(engine::SceneObject& character) {
  if (HirePosition) character.transform().SetPosition(HirePosition->position());
}

void StaffRoom::ShowStaffPanel() {
  StaffManager* manager = StaffManager::Instance;
  if (!manager) return;
  manager->SetStaffPanel(true);
  manager->staffType = roomType;
  manager->DisplayRandomStaffInfo(roomType);
}

void StaffRoom::HideStaffPanel() {
  if (StaffManager::Instance) StaffManager::Instance->SetStaffPanel(false);
}

void StaffRoom::SetLit(bool lit) {
  // Fills the refs here too, since lighting may be asked for before OnStart has run.
  Initialization();
  if (outline) outline->SetOn(lit);
  if (pickVolume) pickVolume->SetEnabled(lit);
}

bool StaffRoom::isLit() const {
  return outline && outline->isOn();
}

}  // namespace game
