/*
 * Forwards static calls to the PhysicsWorld service of the current Runtime, looked up anew on each
 * call, so no world is cached here and a change of runtime changes the world used. The camera and
 * transform helpers only build a Ray and do not touch the world. The queries take either a Ray or
 * an origin with a direction, bring both to the same Ray form and hand them on; the variant with a
 * layer name first turns the name into a one-bit mask.
 */
#include "engine/physics/Physics.h"

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

PhysicsWorld& Physics::World() { return Runtime::Current().Get<PhysicsWorld>(); }

Ray Physics::StraightAhead(const Transform& transform) {
  return Ray{transform.position(), transform.forward()};
}

Ray Physics::StraightAhead(const Camera& camera) { return StraightAhead(camera.transform()); }

Ray Physics::ThroughScreenPoint(const Camera& camera, glm::vec2 screenPoint) {
  return camera.ScreenPointToRay(screenPoint);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, std::string_view layerName, RaycastHit& hit,
                      TriggerHits triggers) {
  // The index becomes a single mask bit, so layer 3 gives 1u << 3 = 8. The negative check must
  // come first, since a shift by a negative count is undefined.
  int layer = Layers::NameToLayer(layerName);
  if (layer < 0) {
    Log::Warning("Ray against layer '{}' ignored: no such layer", layerName);
    return false;
  }
  return World().Raycast(ray, maxDistance, 1u << layer, hit, triggers);
}

bool Physics::DeliverPointerDown(const Camera& camera, glm::vec2 screenPoint) {
  return World().DeliverPointerDown(camera.ScreenPointToRay(screenPoint), camera.farClip, camera.effectiveMask());
}

bool Physics::Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask,
                      RaycastHit& hit, TriggerHits triggers) {
  return World().Raycast(Ray{origin, direction}, maxDistance, layerMask, hit, triggers);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                      TriggerHits triggers) {
  return World().Raycast(ray, maxDistance, layerMask, hit, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            uint32_t layerMask, TriggerHits triggers) {
  return World().RaycastAll(Ray{origin, direction}, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            TriggerHits triggers) {
  return World().RaycastAll(ray, maxDistance, layerMask, triggers);
}

}  // namespace engine
