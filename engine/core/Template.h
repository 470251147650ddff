#pragma once
// A template (prefab): a named function that builds an object tree under the
// root object it is given. Scene::Spawn creates one.
#include <functional>
#include <string>

namespace engine {

class SceneObject;

struct Template {
  std::string name;
  std::function<void(SceneObject& root)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace engine
