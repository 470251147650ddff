#pragma once
// What a ray hit. The pointers are valid for the current call only: keep a
// Ref<SceneObject> to hold on to the object across frames.
#include <glm/glm.hpp>

namespace engine {

class SceneObject;
class Shape;

struct RaycastHit {
  Shape* shape = nullptr;
  SceneObject* object = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

// Whether rays stop at trigger volumes.
enum class TriggerHits { Ignore, Include };

}  // namespace engine
