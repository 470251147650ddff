#pragma once
// The detail hire panel of staff candidates and the catalogue it draws their
// records from: every presented candidate gets a freshly drawn record of the
// kind being hired, avoiding records shown since the panel was last enabled.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Text.h"
#include "game/studio/staff/CharacterInfo.h"
#include "game/studio/staff/IStaffHirePanel.h"
#include "game/studio/staff/StaffType.h"

namespace game {

class StaffSpawner;

class StaffManager : public engine::Component,
                     public IStaffHirePanel,
                     public engine::SingleInstance<StaffManager> {
 public:
  static constexpr int maxRetries = 3;

  StaffType staffType = StaffType::None;
  engine::Ref<engine::SceneObject> Panel;
  std::vector<StaffRecord> actorStaffList, directorStaffList, writerStaffList, productionStaffList;
  engine::Ref<engine::ui::Text> staffTypeText, staffNameText, staffHitsText, staffFlopText, staffCostText,
      staffUniqueText;
  // What the panel hires now, in words ("Hire a director").
  engine::Ref<engine::ui::Text> titleText;
  std::vector<StaffRecord> selectedStaffList;
  StaffRecord currentScriptableStaff;
  // The same record as currentScriptableStaff, which keeps it alive.
  const IStaffInfo* currentStaff = nullptr;
  int retries = 0;
  engine::Ref<StaffSpawner> actorSpawner, directorSpawner, writerSpawner, productionSpawner;
  // The production team is hired: the shoot comes next. Heard where the scene is built.
  engine::Signal<> productionHired;

  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

  void HireCurrentStaff();
  void RejectCurrentStaff();
  void DisplayRandomStaffInfo(StaffType type) override;
  void UpdateStaffType(StaffType type);
  void SetStaffPanel(bool visible);
  void SetNameText(const std::string& name);

  // What the character selection uses.
  engine::SceneObject* HirePanel() override { return Panel.get(); }
  void SetStaffType(StaffType type) override { staffType = type; }
  void SetStaffName(const std::string& name) override { SetNameText(name); }
  engine::Transform* OverviewTransform() override;

  const std::vector<StaffRecord>& StaffList(StaffType type) const;
  bool isPanelShown() const;

 private:
  StaffRecord DrawRecord(const std::vector<StaffRecord>& list);
  void ShowRecord();
};

}  // namespace game
