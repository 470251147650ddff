#pragma once
// The card on the opening screen: shows one card's face, flips it over,
// waits for a tap or a timer and sends it flying off.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformRef.h"
#include "game/catalogue/CardData.h"

namespace engine::ui {
class Image;
class Text;
class Widget;
}  // namespace engine::ui

namespace game {

class CardAnimator : public engine::Component {
 public:
  // Each may be absent.
  engine::Ref<engine::ui::Text> cardNameText, powerText, healthText, priceText;
  engine::Ref<engine::ui::Image> cardImage;
  engine::TransformRef initialTransform;
  engine::TransformRef targetTransform;
  // One frame per rarity, indexed by CardType.
  std::vector<engine::Ref<engine::SceneObject>> cardPrefabs;
  CardRef cardData;
  // Set by the first tap seen while a card is on show; never cleared.
  bool touchDetected = false;

  // The card's pose lives on this object's transform; the screen draws it
  // through `view`, a widget that follows the pose: `back` shows while the
  // card faces away, `face` once it has turned past a quarter.
  engine::Ref<engine::ui::Widget> view;
  engine::Ref<engine::SceneObject> face;
  engine::Ref<engine::SceneObject> back;

  static constexpr float kFlipSeconds = 1.0f;
  static constexpr float kShowSeconds = 2.5f;
  static constexpr float kIgnoreTapSeconds = 1.0f;
  static constexpr float kLeaveSeconds = 0.5f;

  void SetCardData(const CardRef& card);
  void FlipCardAndShowNext();
  void FlipCard();
  void MoveAndRotateTowardsTarget();
  void ResetCardRotation();
  engine::Routine TouchDetectionCoroutine();

  void OnLateUpdate() override;
  // Whether the card on show has been sent off.
  bool isLeaving() const { return leaving_; }

 private:
  void SyncView();
  bool leaving_ = false;
};

}  // namespace game
