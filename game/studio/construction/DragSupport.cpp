/*
 * Answers the two questions a drag asks, whether the finger is on the character and where in the
 * world it points, both through the main camera. Without a camera IsTouching is false, so no drag
 * can begin.
 */
#include "game/studio/construction/DragSupport.h"

#include "engine/camera/Camera.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"

namespace game::drag {

bool IsTouching(const engine::SceneObject& character, glm::vec2 screenPoint) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  engine::RaycastHit hit;
  const engine::Ray ray = engine::Physics::ThroughScreenPoint(*camera, screenPoint);
  if (!engine::Physics::Raycast(ray, camera->farClip, engine::Layers::kEverything, hit,
                                engine::TriggerHits::Include))
    return false;
  return hit.object == &character;
}

glm::vec3 WorldPoint(const engine::Transform& character, glm::vec2 screenPoint) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return character.position();
  // The character's own projected z is fed back as the depth, so the touch is unprojected at the
  // character's distance.
  const float depth = camera->WorldToScreenPoint(character.position()).z;
  return camera->ScreenToWorldPoint(glm::vec3(screenPoint, depth));
}

}  // namespace game::drag
