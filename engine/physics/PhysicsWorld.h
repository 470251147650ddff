#pragma once
// The physics service of a Runtime (Runtime::Current().Get<PhysicsWorld>()),
// on Bullet. Each frame, in stage Physics, it:
//   1. brings Bullet in step with every shape's and body's transform, however
//      it was moved (a script, a tween, an agent, a parent);
//   2. steps the simulation (fixed 1/60 s steps of scaled time) and writes
//      dynamic bodies back to their objects;
//   3. finds which shapes overlap which trigger volumes and delivers
//      OnTriggerEnter(other) / OnTriggerExit(other) to the live components of
//      both sides. A side is heard by its shape's object and, when the shape
//      belongs to a body on an ancestor, by the body's object too.
// A pair counts only while at least one side's object, or an ancestor, has a
// Body switched on, or the side is a CharacterMover; and while the two layers
// collide (SetLayersCollide). A body's own shapes never pair with each
// other, nor a CharacterMover with shapes on its descendants (a reach volume
// or a held box it carries). Every enter is followed by exactly one exit.
//
// Leaving a volume other than by moving:
//   - a shape switched off, or its object deactivated, inside a volume ends
//     its pairs at once: OnTriggerExit goes to the live components of both
//     sides (a deactivated object's own components are not live);
//   - an object destroyed inside: the survivor hears the exit, the object
//     being destroyed hears nothing;
//   - a body switched off, a layer or trigger flag changed: the pair ends at
//     the next physics step, with its exit then.
// Exits of pairs ended by a hook while another pair is being told wait until
// that telling is over, so nobody hears an exit before its enter.
//
// Queries (rays, pointer presses) first catch up with any transform changed
// since the last step, so a shape moved in OnUpdate is hit where it now is.
// A pose that is not a number is logged and ignored (the last good one stays).
// Threads: main thread only, like the scene it serves.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Layers.h"
#include "engine/core/Ray.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Runtime;
class Shape;
class Body;
class CharacterMover;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  glm::vec3 gravity() const;
  void SetGravity(glm::vec3 gravity);

  // Layer pairs collide by default; a pair switched off neither touches in
  // the simulation nor counts in volumes.
  void SetLayersCollide(int layerA, int layerB, bool collide);
  // By name; a name that is not defined is logged and changes nothing.
  void SetLayersCollide(std::string_view layerA, std::string_view layerB, bool collide);
  bool LayersCollide(int layerA, int layerB) const;

  // The first shape on the ray within maxDistance whose object's layer is in
  // layerMask. False (and hit untouched) when nothing is hit.
  bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit,
               TriggerHits triggers = TriggerHits::Ignore);
  // Every hit within maxDistance, nearest first.
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                     TriggerHits triggers = TriggerHits::Ignore);

  // A pointer pressed along this ray: the first solid shape hit on these
  // layers gets OnPointerDown on the live components of its object. True on
  // a hit. Physics::DeliverPointerDown is the camera-and-screen-point form.
  bool DeliverPointerDown(const Ray& ray, float maxDistance = 1000.0f, uint32_t layerMask = Layers::kEverything);

  // The frame's work (run by the Physics stage hook).
  void Step(float deltaSeconds);
  // Brings Bullet in step with transforms changed since the last call.
  void SyncTransforms();

  int shapeCount() const;
  int bodyCount() const;
  // Pairs currently inside each other (for tests and diagnostics).
  int overlapCount() const;

  // Used by Shape, Body and CharacterMover.
  void AddShape(Shape& shape);
  void RemoveShape(Shape& shape);
  void AddBody(Body& body);
  void RemoveBody(Body& body);
  void BodyChanged(Body& body);
  bool MoveCharacter(CharacterMover& mover, glm::vec3 displacement);
  struct BodyState {
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    bool isSleeping = false;
  };
  bool ReadBody(const Body& body, BodyState& state) const;
  void WriteVelocity(Body& body, glm::vec3 velocity, glm::vec3 angularVelocity);
  void Push(Body& body, glm::vec3 force, bool isImpulse);
  void WakeUp(Body& body);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Runtime& runtime_;
  int hookId_ = 0;
};

}  // namespace engine
