#include "game/shell/ChangeLayerToExamine.h"

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"

namespace game {

void ChangeLayerToExamine::OnStart() { previousLayer = object().layer(); }

void ChangeLayerToExamine::ChangeToExamineLayer() {
  int examine = engine::Layers::NameToLayer("Examine");
  if (examine >= 0) object().SetLayer(examine);
}

void ChangeLayerToExamine::ChangeToPreviousLayer() { object().SetLayer(previousLayer); }

}  // namespace game
