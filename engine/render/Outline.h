#pragma once
// The highlight around an object: a band of colour outside its silhouette,
// drawn around every MeshRenderer of the object and of its children. Switch it
// with SetEnabled (or isOn); a disabled Outline draws nothing.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Outline : public Component {
 public:
  glm::vec4 color{1.0f, 0.85f, 0.1f, 1.0f};
  float width = 4.0f;  // pixels

  bool isOn() const { return enabled(); }
  void SetOn(bool on) { SetEnabled(on); }

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
