#pragma once
// Where a scripted player stands and looks: shared by scenario scripts and
// the bot, so that `goto` and the bot's walks put the player in one place.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {
class Shape;
class FirstPersonController;
}  // namespace engine

namespace app::scenario {

// The object's solid, switched-on shapes, its children's included.
std::vector<engine::Shape*> SolidShapes(engine::SceneObject& o);
// The middle of what can be seen and hit: the object's own solid shape, else
// the average of its children's, else its position.
glm::vec3 Centre(engine::SceneObject& o);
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
