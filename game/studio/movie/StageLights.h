#pragma once
// The sound stage's lights: the set stands under the stage's roof with its
// front away from the sun, so while the movie camera is in use a key light
// from the camera's side takes the sun's place and lights the set and the
// actor's face. Off again when the shoot's view is left.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
class Light;
class VirtualCamera;
}  // namespace engine

namespace game {

class StageLights : public engine::Component {
 public:
  engine::Ref<engine::Light> sun;
  engine::Ref<engine::Light> keyLight;
  // The lights are on while the window shows this camera or the recorder films.
  engine::Ref<engine::VirtualCamera> movieCamera;
  engine::Ref<engine::Camera> lens;

  void OnStart() override;
  void OnLateUpdate() override;
  void OnDisable() override;

  bool isOn() const { return on_; }
  // How brightly a surface facing `normal` on the set is lit, about 1 for a
  // face turned to the key light, the ambient share alone in the dark.
  float LightOn(glm::vec3 normal) const;

 private:
  void Switch(bool on);
  bool on_ = false;
};

}  // namespace game
