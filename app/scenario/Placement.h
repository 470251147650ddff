#pragma once
// Where a scripted player stands and looks: shared by scenario scripts and
// the bot, so that `goto` and the bot's walks put the player in one place.
// A first-person scene moves its "Player" and turns its eyes; a top-down
// scene frames the object with its overhead camera.
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {
class Shape;
class FirstPersonController;
}  // namespace engine

namespace app::scenario {

class Driver;
class Outcome;

class Placement {
 public:
  virtual ~Placement() = default;
  // Brings the point to the middle of the player's view.
  virtual Outcome Look(Driver& driver, glm::vec3 point) = 0;
  // Takes the player before the object, facing it, and looks at its middle;
  // `standOff` metres before it, where the placement has a player to stand.
  virtual Outcome Goto(Driver& driver, engine::SceneObject& target, float settleSeconds,
                       std::optional<float> standOff) = 0;
  // Takes the player to a point, turned to yaw and pitch (degrees) where given.
  virtual Outcome GotoPoint(Driver& driver, glm::vec3 point, std::optional<float> yaw,
                            std::optional<float> pitch, float settleSeconds) = 0;
};

// A "Player" with a first-person controller; it stands `standOff` before
// objects, met from the side of the scene's "Room" when they face away.
class FirstPersonPlacement : public Placement {
 public:
  static constexpr float kStandOff = 1.4f;
  // Null when the scene has no first-person player.
  static std::unique_ptr<FirstPersonPlacement> Find(engine::Scene& scene);
  FirstPersonPlacement(engine::SceneObject& body, engine::FirstPersonController& controller);

  Outcome Look(Driver& driver, glm::vec3 point) override;
  Outcome Goto(Driver& driver, engine::SceneObject& target, float settleSeconds,
               std::optional<float> standOff) override;
  // Feet on the point; yaw 0 looks along -Z, pitch up is positive.
  Outcome GotoPoint(Driver& driver, glm::vec3 point, std::optional<float> yaw, std::optional<float> pitch,
                    float settleSeconds) override;
  // Feet on this spot (the floor plane), then eyes on the target.
  void StandAt(Driver& driver, glm::vec3 feet, glm::vec3 target, float settleSeconds);

 private:
  engine::SceneObject& body_;
  engine::FirstPersonController& controller_;
};

// A camera looking down on the scene (the live virtual camera, else the
// main camera): looking at a point moves the camera's rig over the ground so
// the point is in the middle of the screen, at the same height and angle;
// going to an object is looking at it.
class OverheadPlacement : public Placement {
 public:
  // Pitched down by at least this much, the view counts as overhead.
  static constexpr float kMinDownDegrees = 30.0f;
  // Null when the scene's view does not look down on it.
  static std::unique_ptr<OverheadPlacement> Find(engine::Scene& scene);
  OverheadPlacement(engine::Transform& view, engine::SceneObject& rig) : view_(view), rig_(rig) {}

  Outcome Look(Driver& driver, glm::vec3 point) override;
  // The camera keeps its height and angle: a stand-off, yaw or pitch is refused.
  Outcome Goto(Driver& driver, engine::SceneObject& target, float settleSeconds,
               std::optional<float> standOff) override;
  Outcome GotoPoint(Driver& driver, glm::vec3 point, std::optional<float> yaw, std::optional<float> pitch,
                    float settleSeconds) override;

 private:
  engine::Transform& view_;
  engine::SceneObject& rig_;
};

// The first that fits the scene; null when none does.
std::unique_ptr<Placement> PlacementFor(engine::Scene& scene);

// The object's solid, switched-on shapes, its children's included.
std::vector<engine::Shape*> SolidShapes(engine::SceneObject& o);
// The middle of what can be seen and hit: the object's own solid shape, else
// the average of its children's, else its position.
glm::vec3 Centre(engine::SceneObject& o);
// Where to look for the object: a widget kept over the world (a price label)
// is at its anchor's point; any other, at its Centre. Null for a widget drawn
// on the screen alone, which no turn of the head brings nearer.
std::optional<glm::vec3> AimPoint(engine::SceneObject& o);
// What to stand before for the object: a world-anchored widget's anchor.
engine::SceneObject& Standing(engine::SceneObject& o);
// How far the object's boxes reach from its position along a direction.
float Reach(engine::SceneObject& o, glm::vec3 dir);

// Turns the controller's body and camera to look at the point; false when
// the eye is on it already.
bool AimAt(engine::FirstPersonController& controller, glm::vec3 target);

struct Stand {
  glm::vec3 position;  // on the floor plane of the target
  glm::vec3 facing;    // horizontal, towards the target
};
// `standOff` metres in front of the object's reach. The front is its +Z; an
// object whose +Z points away from `middle` (a counter along a wall, the
// door) is met from the middle's side.
Stand StandBefore(engine::SceneObject& target, glm::vec3 middle, float standOff);

}  // namespace app::scenario
