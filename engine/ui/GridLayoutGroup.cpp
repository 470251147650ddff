/*
 * Turns a list of children into a grid: the width gives the columns, the columns give the rows,
 * and the rows give the height. ContentSize and Arrange both take their columns from ColumnsFor,
 * so the measured height fits the placed rows as long as both get the same width.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Widget.h"

namespace engine::ui {

int GridLayoutGroup::ColumnsFor(float width, int childCount) const {
  if (columnCount > 0) return columnCount;
  float inner = width - padding.x - padding.z;
  // A row has one gap fewer than it has cells, so one spacing is added first: inner width 320,
  // cells of 100 and spacing 10 give 330 / 110 = 3.
  int fit = static_cast<int>(std::floor((inner + spacing.x) / std::max(cellSize.x + spacing.x, 1e-3f)));
  return std::max(1, fit);
}

glm::vec2 GridLayoutGroup::ContentSize(const std::vector<Widget*>& children, glm::vec2 ownSize) {
  int n = static_cast<int>(children.size());
  int cols = ColumnsFor(ownSize.x, n);
  int rows = (n + cols - 1) / cols;
  float h = padding.y + padding.w + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
  return {ownSize.x, h};
}

void GridLayoutGroup::Arrange(const std::vector<Widget*>& children, glm::vec2 ownSize) {
  int n = static_cast<int>(children.size());
  if (n == 0) return;
  int cols = ColumnsFor(ownSize.x, n);
  int rows = (n + cols - 1) / cols;
  int usedCols = std::min(cols, n);
  glm::vec2 used{usedCols * cellSize.x + (usedCols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
  glm::vec2 inner = ownSize - glm::vec2(padding.x + padding.z, padding.y + padding.w);
  glm::vec2 origin = glm::vec2(padding.x, padding.y) + (inner - used) * AlignmentPoint(childAlignment);
  for (int i = 0; i < n; ++i) {
    glm::vec2 cell{static_cast<float>(i % cols), static_cast<float>(i / cols)};
    PlaceChild(*children[i], origin + cell * (cellSize + spacing), cellSize);
  }
}

}  // namespace engine::ui
