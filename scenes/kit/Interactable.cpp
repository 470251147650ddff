/*
 * Marks an existing object in place and adds its outline, so the object need not bring one.
 */
#include "scenes/kit/Interactable.h"

#include "engine/render/Outline.h"

namespace scenes::kit {

engine::SceneObject& Interactable(engine::SceneObject& object, const char* tag) {
  object.tag = tag;
  object.SetLayer("Interactable");
  object.AddComponent<engine::Outline>().SetOn(false);
  return object;
}

}  // namespace scenes::kit
