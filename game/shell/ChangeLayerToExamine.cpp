/*
 * Records the layers of an object and its parts, moves them to the examine layer and later
 * restores them from that record. Visit walks the tree for both directions and leaves a nested
 * switch to handle its own subtree.
 */
#include "game/shell/ChangeLayerToExamine.h"

#include <string_view>

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"

namespace game {

void ChangeLayerToExamine::OnStart() {
  // The switch may already have happened; reading the layer then would save the examine layer as
  // the one to return to.
  if (!isOnExamine_) previousLayer = object().layer();
}

template <typename OwnPart, typename NestedSwitch>
void ChangeLayerToExamine::Visit(engine::SceneObject& o, OwnPart&& own, NestedSwitch&& nested) {
  for (engine::Transform* child : o.transform().children()) {
    engine::SceneObject& part = child->object();
    // The walk does not go below a nested switch, so those parts are recorded once, by it.
    if (auto* inner = part.GetComponent<ChangeLayerToExamine>()) {
      nested(*inner);
      continue;
    }
    own(part);
    Visit(part, own, nested);
  }
}

void ChangeLayerToExamine::ChangeToExamineLayer() {
  const int examine = engine::Layers::NameToLayer("Examine");
  if (examine < 0) {
    // A scene without the layer gets a warning and the object stays where it is.
    object().SetLayer(std::string_view("Examine"));
    return;
  }
  // A repeated call keeps the first record, which would otherwise be overwritten with examine
  // layers.
  if (!isOnExamine_) {
    previousLayer = object().layer();
    partLayers_.clear();
    Visit(
        object(), [&](engine::SceneObject& part) { partLayers_.emplace_back(part, part.layer()); },
        [](ChangeLayerToExamine&) {});
  }
  isOnExamine_ = true;
  object().SetLayer(examine);
  Visit(
      object(), [&](engine::SceneObject& part) { part.SetLayer(examine); },
      [](ChangeLayerToExamine& inner) { inner.ChangeToExamineLayer(); });
}

void ChangeLayerToExamine::ChangeToPreviousLayer() {
  object().SetLayer(previousLayer);
  if (!isOnExamine_) return;
  isOnExamine_ = false;
  // Restores from the record, not the tree, so a part moved elsewhere meanwhile still gets its
  // layer back.
  for (auto& [part, layer] : partLayers_)
    if (part) part->SetLayer(layer);
  partLayers_.clear();
  Visit(
      object(), [](engine::SceneObject&) {},
      [](ChangeLayerToExamine& inner) { inner.ChangeToPreviousLayer(); });
}

}  // namespace game
