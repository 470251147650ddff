#pragma once
// Tells the player on screen that progress cannot be saved, and why, when the
// store says saving started to fail: a strip across the top of the window
// ("SaveNotice"), over every canvas but a shown ad, for a few seconds and across scene loads.
// Lives from the first scene for the whole run; a later duplicate removes its
// own object.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"

namespace game {

inline constexpr float kSaveNoticeSeconds = 10.0f;

// "Progress cannot be saved: <why>. The game goes on and tries again at the next save."
std::string SaveNoticeText(const std::string& why);

class SaveNoticeBoard : public engine::Component, public engine::SingleInstance<SaveNoticeBoard> {
 public:
  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;

  // `why` is part of a sentence, such as the store's saveProblem().
  void Show(const std::string& why);

 private:
  double until_ = -1;
};

}  // namespace game
