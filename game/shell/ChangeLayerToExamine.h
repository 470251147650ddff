#pragma once
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

// Moves its own object and everything under it onto the "Examine" layer
// (drawn over the world by the overlay camera) and back, so no part of a
// held object is drawn or hit as a world object. A part below that carries
// its own switch (an item in a box) is moved by that switch, so it can leave
// the tree and go back to its own layer alone.
class ChangeLayerToExamine : public engine::Component {
 public:
  int previousLayer = 0;

  void OnStart() override;
  void ChangeToExamineLayer();
  void ChangeToPreviousLayer();
  bool isOnExamine() const { return isOnExamine_; }

 private:
  template <typename OwnPart, typename NestedSwitch>
  void Visit(engine::SceneObject& o, OwnPart&& own, NestedSwitch&& nested);

  bool isOnExamine_ = false;
  std::vector<std::pair<engine::Ref<engine::SceneObject>, int>> partLayers_;
};

}  // namespace game
