#pragma once
// With a mouse, a first-person scene is played with the pointer captured: the
// mouse turns the view and a click acts through the crosshair. The pointer is let go while
// any modal panel is up (price panel, order menu, keypad, pause menu, ...) or
// the game is paused, so that the panel's buttons can be clicked, and while
// Tab is held, for the buttons of the HUD itself.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/RunState.h"

namespace game {

// Marks a panel that needs the pointer while it is shown. While one is up
// the player neither walks nor acts behind it; Escape runs onEscape (closing
// the panel) where it is set, instead of pausing.
class ModalPanel : public engine::Component {
 public:
  std::function<void()> onEscape;
  // False for a view that only needs the pointer and leaves the world's keys
  // in play (the seat at the counter).
  bool coversWorld = true;
  // Panels shown right now, and those of them that cover the world.
  static inline engine::RunValue<int> shownCount{0};
  static inline engine::RunValue<int> coveringCount{0};
  void OnEnable() override {
    ++shownCount.get();
    covering_ = coversWorld;
    if (covering_) ++coveringCount.get();
  }
  void OnDisable() override {
    --shownCount.get();
    if (covering_) --coveringCount.get();
    covering_ = false;
  }

 private:
  bool covering_ = false;
};

// A panel or a full-screen ad is over the world: the walk and the game's keys
// rest behind it.
bool IsWorldCovered();

class PointerLock : public engine::Component {
 public:
  void OnLateUpdate() override;
  void OnDisable() override;

  bool wantsCapture() const;
};

}  // namespace game
