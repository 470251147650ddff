/*
 * Routes the clothing panel's clicks to the character selection: SelectTab shows one page and
 * records its index, and EquipItem uses that index to choose the slot an item goes on.
 */
#include "game/studio/staff/CustomizationUIManager.h"

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/studio/staff/CharacterSelectionManager.h"

namespace game {

void CustomizationUIManager::OnStart() {
  // The candidates' carousel, not the actor screen's.
  characterSelectionManager = CharacterSelectionManager::Instance;
  // Without an Instance, the selection comes from a search of the scene.
  if (!characterSelectionManager)
    characterSelectionManager = scene().FindObjectOfType<CharacterSelectionManager>(true);
  SelectTab(0);
}

void CustomizationUIManager::SelectTab(int index) {
  // An index outside tabs changes nothing, so the shown page and currentTabIndex stay in step.
  if (index < 0 || index >= static_cast<int>(tabs.size())) return;
  for (size_t i = 0; i < tabs.size(); ++i)
    if (tabs[i]) tabs[i]->SetActive(static_cast<int>(i) == index);
  // Only the normal colour changes; the other state colours stay as they are.
  for (size_t i = 0; i < tabButtons.size(); ++i)
    if (tabButtons[i])
      tabButtons[i]->normalColor = static_cast<int>(i) == index ? selectedTabColor : defaultTabColor;
  currentTabIndex = index;
}

void CustomizationUIManager::EquipItem(int index) {
  CharacterSelectionManager* selection = characterSelectionManager.get();
  if (!selection) return;
  switch (currentTabIndex) {
    case 0:
      selection->EquipShirt(index);
      break;
    case 1:
      selection->EquipHead(index);
      break;
    case 2:
      selection->EquipGlasses(index);
      break;
    case 3:
      selection->EquipShoes(index);
      break;
    // Tab indexes from 4 up have no slot, so their items equip nothing.
    default:
      break;
  }
}

}  // namespace game
