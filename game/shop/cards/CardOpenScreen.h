#pragma once
// The full-screen pack opening: the pack's art, its top tearing away, the
// burst, and the back of the first card before the reveal. It sits on the
// reveal controller's object and is shown and hidden with it.
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Image.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {
class Text;
class Image;
}  // namespace engine::ui

namespace game {

class CardAnimationController;

class CardOpenScreen : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> priceText;
  // Says how to go on: "Click" with a mouse, "Tap" once a finger has touched.
  engine::Ref<engine::ui::Text> hintText;
  engine::Ref<engine::ui::Image> packTopImage;
  engine::Ref<engine::ui::Image> packbottomImage;
  engine::Ref<engine::SceneObject> openImage;
  engine::Ref<engine::SceneObject> cardBackSide;
  float openDuration = 2;
  engine::Ref<CardAnimationController> cardAnimationController;
  // Indexed by pack item type minus 1.
  std::array<std::shared_ptr<engine::Image>, 4> packTopImages;
  std::array<std::shared_ptr<engine::Image>, 4> packBottomImages;

  void StartOpenDeck();
  void StartOpenEffect();
  engine::Routine OpenEffectCoroutine();

  // From the first pack's start until the last card of the last pack is gone.
  bool isOpening() const { return opening_; }

  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  bool fingerSeen_ = false;
  bool opening_ = false;
};

}  // namespace game
