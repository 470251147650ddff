#pragma once
// Small builders shared by the physics tests.
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {

inline SceneObject& MakeBox(Scene& scene, const std::string& name, glm::vec3 position,
                            glm::vec3 size = glm::vec3(1.0f), bool isTrigger = false) {
  SceneObject& o = scene.CreateObject(name);
  o.transform().SetPosition(position);
  auto& box = o.AddComponent<BoxShape>();
  box.size = size;
  box.isTrigger = isTrigger;
  return o;
}

// A 20 x 20 floor whose top is at y = 0.
inline SceneObject& MakeFloor(Scene& scene) {
  return MakeBox(scene, "Floor", {0, -0.5f, 0}, {20, 1, 20});
}

// Records trigger events as "enter Name" / "exit Name".
class TriggerLog : public Component {
 public:
  std::vector<std::string> events;
  void OnTriggerEnter(Shape& other) override { events.push_back("enter " + other.object().name); }
  void OnTriggerExit(Shape& other) override { events.push_back("exit " + other.object().name); }
};

// Writes "Self enter Other" into a list that outlives the component, so that
// what reaches an object being destroyed is seen too.
class TriggerJournal : public Component {
 public:
  std::vector<std::string>* lines = nullptr;
  void OnTriggerEnter(Shape& other) override { Write("enter", other); }
  void OnTriggerExit(Shape& other) override { Write("exit", other); }

 private:
  void Write(const char* what, Shape& other) {
    if (lines) lines->push_back(object().name + " " + what + " " + other.object().name);
  }
};

}  // namespace engine::testing
