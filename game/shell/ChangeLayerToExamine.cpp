#include "game/shell/ChangeLayerToExamine.h"

#include <string_view>

#include "engine/core/SceneObject.h"

namespace game {

void ChangeLayerToExamine::OnStart() {
  previousLayer = object().layer();
}

// A scene without the layer gets a warning and the object stays where it is.
void ChangeLayerToExamine::ChangeToExamineLayer() {
  object().SetLayer(std::string_view("Examine"));
}

void ChangeLayerToExamine::ChangeToPreviousLayer() {
  object().SetLayer(previousLayer);
}

}  // namespace game
