#pragma once
// Screen-to-world helpers shared by the studio's two character drags.
#include <glm/glm.hpp>

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game::drag {

// The first pick volume under the screen point sits on this very object.
bool IsTouching(const engine::SceneObject& character, glm::vec2 screenPoint);
// The world point under the screen point at the depth of the character, so
// that it stays at its depth under the finger.
glm::vec3 WorldPoint(const engine::Transform& character, glm::vec2 screenPoint);

}  // namespace game::drag
