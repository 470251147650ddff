#pragma once
// The scene's directional light: it shines along its object's forward (-Z).
// With several enabled, the first enabled one lights the scene. The ambient
// colour lights every surface evenly and is a setting of the RenderSystem.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Light : public Component {
 public:
  glm::vec3 color{1.0f, 0.96f, 0.9f};
  // With the default ambient, a face turned to the light comes out at about its own colour.
  float intensity = 0.75f;
  bool castShadows = true;

  glm::vec3 direction() const;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
