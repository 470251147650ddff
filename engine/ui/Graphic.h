#pragma once
// Something a widget draws: the base of Image and Text. A graphic with
// raycastTarget set takes pointer events over its rect (and keeps them from
// the world), even when it has no button: a panel blocks taps behind it.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/MeshBuilder.h"

namespace engine::ui {

class Widget;

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  bool raycastTarget = true;
  // Multiplied with color; buttons and toggles set it for their colour states.
  glm::vec4 stateTint{1.0f, 1.0f, 1.0f, 1.0f};

  glm::vec4 drawColor() const { return color * stateTint; }
  Widget* widget() const;

  // Adds this graphic's triangles for its widget's last layout.
  virtual void BuildMesh(MeshBuilder& out, const Widget& widget) = 0;
  // A point in the widget's own frame; the default is the whole rect.
  virtual bool HitsLocal(glm::vec2 local, glm::vec2 size) const;
};

}  // namespace engine::ui
