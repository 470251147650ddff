#pragma once
// On a hire panel: a press that begins in the panel's first half second, or
// in the half second after its title changed (it now hires another kind),
// clicks none of its buttons. A click meant for the panel that stood there a
// moment ago must not hire someone else.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class HirePanelGuard : public engine::Component {
 public:
  static constexpr float kQuietSeconds = 0.5f;

  std::vector<engine::Ref<engine::ui::Button>> buttons;
  // Names what the panel hires; a change of its text starts a quiet time.
  engine::Ref<engine::ui::Text> title;

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  bool isQuiet() const;

 private:
  void Quiet();
  void Hold(bool hold);

  float quietUntil_ = 0.0f;
  std::string lastTitle_;
  int watch_ = 0;
  bool holding_ = false, released_ = false;
  std::vector<bool> wasInteractable_;
};

}  // namespace game
