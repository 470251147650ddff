#pragma once
// Physics, on Bullet. Add shapes and bodies to scene objects; the world
// (PhysicsWorld, a Runtime service) keeps Bullet in step with the transforms.
//
//   auto& floor = scene.CreateObject("Floor");
//   floor.AddComponent<BoxShape>(glm::vec3(0), glm::vec3(20, 1, 20));
//   auto& crate = scene.CreateObject("Crate");
//   crate.AddComponent<BoxShape>();
//   crate.AddComponent<Body>();            // falls and lands on the floor
//
//   RaycastHit hit;   // object, shape, point, normal, distance
//   if (Physics::Raycast(Physics::StraightAhead(*Camera::main()), 3.0f, "Interactable", hit)) {
//     ... hit.object ...
//   }
//   Physics::Raycast(Physics::ThroughScreenPoint(camera, touchPosition), 5.0f,
//                    Layers::GetMask({"Interactable"}), hit);
//
// Trigger volumes: a shape with isTrigger = true. Components on both objects
// get OnTriggerEnter(Shape& other) and OnTriggerExit(Shape& other) when a
// shape of an object with a Body (or a CharacterMover) enters and leaves;
// the rules are in PhysicsWorld.h.
//
// A ray that starts inside a shape does not hit that shape (the eye inside
// the player's own capsule sees past it).
//
// Rays from a camera: StraightAhead(camera) for the centre of the view,
// ThroughScreenPoint(camera, pixels) for a touch or the mouse. A layer can be
// given by name ("Interactable"); a name that is not defined is logged and
// hits nothing.
//
// Pointer presses: the input layer calls DeliverPointerDown(camera, point)
// for a press the UI did not take (a press on a widget never reaches the
// world). It rays from that camera through the point, up to its far clip and
// against the layers it draws, and calls OnPointerDown on the live components
// of the object whose solid shape is hit first. Trigger volumes are skipped:
// a volume around a rack must not swallow a press on the rack's price tag.
//
// Shapes: Shape.h, BoxShape.h, SphereShape.h, CapsuleShape.h. Bodies: Body.h.
// Walking characters: CharacterMover.h.
#include <string_view>
#include <vector>

#include "engine/core/Ray.h"
#include "engine/core/Transform.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxShape.h"
#include "engine/physics/CapsuleShape.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SphereShape.h"

namespace engine {

class Camera;

class Physics {
 public:
  // The current runtime's world.
  static PhysicsWorld& World();

  // A ray from the transform's position along its forward direction (-Z).
  static Ray StraightAhead(const Transform& transform);
  // From the camera's position along its view.
  static Ray StraightAhead(const Camera& camera);
  // From the camera's near plane through a screen point (pixels, origin top-left).
  static Ray ThroughScreenPoint(const Camera& camera, glm::vec2 screenPoint);

  static bool Raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, uint32_t layerMask,
                      RaycastHit& hit, TriggerHits triggers = TriggerHits::Ignore);
  static bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                      TriggerHits triggers = TriggerHits::Ignore);
  static std::vector<RaycastHit> RaycastAll(glm::vec3 origin, glm::vec3 direction, float maxDistance,
                                            uint32_t layerMask, TriggerHits triggers = TriggerHits::Ignore);
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            TriggerHits triggers = TriggerHits::Ignore);
  // Against the one layer of that name.
  static bool Raycast(const Ray& ray, float maxDistance, std::string_view layerName, RaycastHit& hit,
                      TriggerHits triggers = TriggerHits::Ignore);

  // A pointer pressed at this screen point, seen through this camera (see
  // above). True when an object was hit (whether or not anything listened).
  static bool DeliverPointerDown(const Camera& camera, glm::vec2 screenPoint);
};

}  // namespace engine
