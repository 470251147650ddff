#pragma once
// Lays its children out left to right (see LayoutGroup.h).
#include "engine/ui/LayoutGroup.h"

namespace engine::ui {

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
};

}  // namespace engine::ui
