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
// colours (its child objects are what it adds, a cap or a bag).
class Outfit : public engine::Component {
 public:
  engine::Mannequin::Look look;

  void OnEnable() override;
};

}  // namespace game
