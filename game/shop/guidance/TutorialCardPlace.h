#pragma once
// Where the shop tutorial's card stands: at the top of the screen, or low on
// the left for the steps whose place would sit under it at the top (a door
// sign overhead, the upper shelves, the faces of customers at the counter).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widget.h"

namespace game {

class TutorialCardPlace : public engine::Component {
 public:
  struct Place {
    engine::ui::Alignment alignment = engine::ui::Alignment::Top;
    glm::vec2 position{0.0f};
    glm::vec2 size{0.0f};
    // The step's text inside the card.
    glm::vec2 textPosition{0.0f};
    glm::vec2 textSize{0.0f};
  };
  Place top;
  Place low;
  std::vector<int> lowSteps;
  engine::Ref<engine::ui::Widget> text;

  void OnEnable() override;
  void OnLateUpdate() override;

  bool isLow() const { return shownLow_ == 1; }

 private:
  void PlaceFor(int step);
  int shownLow_ = -1;  // not placed yet
};

}  // namespace game
