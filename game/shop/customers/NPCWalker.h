#pragma once
// A walking figure of the shop scene that puts on a random outfit as it
// starts. Customers and companions choose theirs by the same rule.
#include <vector>

#include "engine/anim/Mannequin.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

// Every outfit off, then one drawn uniformly on.
void ChooseOutfit(const std::vector<engine::Ref<engine::SceneObject>>& clothes);

class NPCWalker : public engine::Component {
 public:
  std::vector<engine::Ref<engine::SceneObject>> clothes;

  void OnStart() override { ChangeClothes(); }
  void ChangeClothes() { ChooseOutfit(clothes); }
};

// An outfit object: while shown it dresses the figure's mannequin in its
// colours and shows what it adds (a cap, a bag), which hang on the
// mannequin's joints and are hidden with the outfit.
class Outfit : public engine::Component {
 public:
  engine::Mannequin::Look look;
  std::vector<engine::Ref<engine::SceneObject>> worn;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void ShowWorn(bool shown);
};

}  // namespace game
