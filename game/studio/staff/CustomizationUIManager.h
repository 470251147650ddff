#pragma once
// The tabbed clothing panel: one page of item buttons per slot (shirt, head,
// glasses, shoes); an item button puts that item on the presented character.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {
class Button;
}

namespace game {

class CharacterSelectionManager;

class CustomizationUIManager : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> tabs;
  std::vector<engine::Ref<engine::ui::Button>> tabButtons;
  glm::vec4 selectedTabColor{0.98f, 0.68f, 0.16f, 1.0f};
  glm::vec4 defaultTabColor{0.42f, 0.45f, 0.52f, 1.0f};
  int currentTabIndex = 0;
  engine::Ref<CharacterSelectionManager> characterSelectionManager;

  void OnStart() override;

  void SelectTab(int index);
  void EquipItem(int index);
};

}  // namespace game
