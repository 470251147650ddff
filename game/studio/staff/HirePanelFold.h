#pragma once
// Folds the hire panels down out of the view and back, so that the lot can be
// looked at while hiring: the candidate stays presented and the panel keeps
// its state. Its tab shows while a hire panel does.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace game {

class HirePanelFold : public engine::Component {
 public:
  static constexpr const char* kFoldText = "Hide panel";
  static constexpr const char* kUnfoldText = "Show panel";
  // How far the panels slide down, in canvas units: below the view's edge.
  float foldDistance = 360.0f;

  std::vector<engine::Ref<engine::SceneObject>> panels;
  engine::Ref<engine::SceneObject> tab;
  engine::Ref<engine::ui::Text> tabLabel;

  void OnUpdate() override;
  void Toggle();
  bool isFolded() const { return folded_; }

 private:
  void Apply();
  bool folded_ = false;
};

}  // namespace game
