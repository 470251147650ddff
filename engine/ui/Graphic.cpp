/*
 * Looks up a graphic's widget and supplies the default hit test, whose edges count as inside.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Widget.h"

namespace engine::ui {

Widget* Graphic::widget() const { return GetComponent<Widget>(); }

bool Graphic::HitsLocal(glm::vec2 local, glm::vec2 size) const {
  return local.x >= 0 && local.y >= 0 && local.x <= size.x && local.y <= size.y;
}

}  // namespace engine::ui
