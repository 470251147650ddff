#pragma once
// One step of a tutorial: what to do, and the arrow over where to do it.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

struct TutorialStep {
  std::string objectiveText;
  // The step's arrow in the scene; a step may have none.
  engine::Ref<engine::SceneObject> arrowPrefab;
  // Further arrows of the same step, shown and hidden with it: a step done
  // with two controls in turn has one over each, each seen while its control is.
  std::vector<engine::Ref<engine::SceneObject>> moreArrows;
  bool stepCompleted = false;
  // Shown instead of objectiveText to a player on a touch screen; empty means the same text.
  std::string touchObjectiveText;
};

}  // namespace game
