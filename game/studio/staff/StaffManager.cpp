/*
 * Runs the hire panel: draws a random record of the kind being hired, writes its figures into the
 * labels and passes hire and reject presses to the character selection. A hire also asks the next
 * kind's spawner for a row, going from writer to director, actor and production, where
 * productionHired is raised instead. The draw goes by the kind it is given and the chain by
 * staffType, so staffType must name the kind on show when a hire is pressed. Records already shown
 * are remembered in selectedStaffList, which is emptied on enabling.
 */
#include "game/studio/staff/StaffManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Format.h"
#include "game/studio/staff/CharacterSelectionManager.h"
#include "game/studio/staff/StaffRoomManager.h"
#include "game/studio/staff/StaffSpawner.h"

namespace game {

void StaffManager::OnCreate() {
  ClaimInstance(this, engine::Duplicate::RemoveObject);
}

void StaffManager::OnEnable() {
  if (Instance != this) return;
  selectedStaffList.clear();
  DisplayRandomStaffInfo(staffType);
}

void StaffManager::OnDestroy() {
  ReleaseInstance(this);
}

const std::vector<StaffRecord>& StaffManager::StaffList(StaffType type) const {
  switch (type) {
    case StaffType::Director:
      return directorStaffList;
    case StaffType::Writer:
      return writerStaffList;
    case StaffType::Production:
      return productionStaffList;
    default:
      return actorStaffList;
  }
}

engine::Transform* StaffManager::OverviewTransform() {
  return StaffRoomManager::Instance ? StaffRoomManager::Instance->overviewTransform.get() : nullptr;
}

bool StaffManager::isPanelShown() const {
  return Panel && Panel->activeSelf();
}

void StaffManager::HireCurrentStaff() {
  SetStaffPanel(false);
  if (CharacterSelectionManager::Instance) CharacterSelectionManager::Instance->OnHiredButton();
  // Each hire brings the next kind's row; the writers come from the shoot.
  StaffSpawner* next = nullptr;
  // Read after the selection has handled the hire, so staffType must still name the kind just
  // hired at this point.
  switch (staffType) {
    case StaffType::Writer:
      next = directorSpawner.get();
      break;
    case StaffType::Director:
      next = actorSpawner.get();
      break;
    case StaffType::Actor:
      next = productionSpawner.get();
      break;
    case StaffType::Production:
      // Production ends the chain: the rooms go dark before the listeners hear of it, and the
      // return skips the shared tail below.
      if (StaffRoomManager::Instance) StaffRoomManager::Instance->DisableAllStaffRoom();
      productionHired.Raise();
      return;
    case StaffType::None:
      return;
  }
  if (next) next->SpawnStaffs(next->initialLaborCount);
  if (StaffRoomManager::Instance) StaffRoomManager::Instance->DisableAllStaffRoom();
}

void StaffManager::RejectCurrentStaff() {
  if (CharacterSelectionManager::Instance) CharacterSelectionManager::Instance->OnRejectButton();
}

StaffRecord StaffManager::DrawRecord(const std::vector<StaffRecord>& list) {
  const int size = static_cast<int>(list.size());
  // The list must not be empty, which DisplayRandomStaffInfo checks. The draws are capped at twice
  // its size, 6 for three records, so a list shown in full cannot loop forever.
  for (int draw = 0; draw < 2 * size; ++draw) {
    const StaffRecord& pick = list[static_cast<size_t>(engine::Random::Range(0, size))];
    if (std::find(selectedStaffList.begin(), selectedStaffList.end(), pick) == selectedStaffList.end()) {
      selectedStaffList.push_back(pick);
      return pick;
    }
  }
  // Every pick had been shown: after a few such draws start the memory over.
  if (++retries >= maxRetries) {
    // retries counts failed rounds across calls, so with maxRetries at 3 the first two only repeat
    // a record and the third empties the memory.
    selectedStaffList.clear();
    retries = 0;
  }
  return list[static_cast<size_t>(engine::Random::Range(0, size))];
}

void StaffManager::DisplayRandomStaffInfo(StaffType type) {
  if (titleText) titleText->text = std::string(HireTitle(type));
  const std::vector<StaffRecord>& list = StaffList(type);
  if (list.empty()) {
    engine::Log::Error("No staff found in the array.");
    return;
  }
  currentScriptableStaff = DrawRecord(list);
  // The cast gives null for a record that is no IStaffInfo, and ShowRecord then leaves the labels
  // as they were.
  currentStaff = dynamic_cast<const IStaffInfo*>(currentScriptableStaff.get());
  ShowRecord();
}

void StaffManager::ShowRecord() {
  if (!currentStaff) return;
  auto set = [](const engine::Ref<engine::ui::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
  };
  set(staffTypeText, currentStaff->Type());
  set(staffHitsText, "Number of Hits: " + engine::ui::FormatGeneral(currentStaff->NumberOfHits()));
  set(staffFlopText, "Number of Flops: " + engine::ui::FormatGeneral(currentStaff->NumberOfFlops()));
  set(staffCostText, "Cash: $" + engine::ui::FormatGeneral(currentStaff->Cash()));
  set(staffUniqueText, currentStaff->Uniqueness());
}

void StaffManager::UpdateStaffType(StaffType type) {
  staffType = type;
  DisplayRandomStaffInfo(type);
}

void StaffManager::SetStaffPanel(bool visible) {
  if (Panel) Panel->SetActive(visible);
}

void StaffManager::SetNameText(const std::string& name) {
  if (staffNameText) staffNameText->text = name;
}

}  // namespace game
