#pragma once
// Sizes a scroll list's content to its entries and spaces the entries evenly:
// n entries sit centred in n equal slots, the first at the left (horizontal)
// or at the top (vertical). Runs each time the component is enabled.
//
// Entry positions are set relative to each entry's anchor, so entries are
// expected to be anchored at the middle of the content.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class ScrollView;
class Widget;
}  // namespace engine::ui

namespace game {

class ScrollViewNormalizer : public engine::Component {
 public:
  engine::Ref<engine::ui::ScrollView> scrollRect;
  engine::Ref<engine::ui::Widget> content;
  bool normalizeHorizontal = false;
  bool normalizeVertical = false;

  void OnEnable() override;
  void NormalizeContent();
};

}  // namespace game
