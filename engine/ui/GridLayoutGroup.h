#pragma once
// Lays its children out in cells of one size, rows filled left to right from
// the top. columnCount 0 fits as many columns as the width allows; with
// fitToContent the group's height follows the number of rows.
#include <glm/glm.hpp>

#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class GridLayoutGroup : public LayoutGroup {
 public:
  glm::vec2 cellSize{100.0f, 100.0f};
  glm::vec2 spacing{0.0f};
  int columnCount = 0;

  int ColumnsFor(float width, int childCount) const;
  glm::vec2 ContentSize(const std::vector<Widget*>& children, glm::vec2 ownSize) override;
  void Arrange(const std::vector<Widget*>& children, glm::vec2 ownSize) override;
};

}  // namespace engine::ui
