#pragma once
// The shop player's hands and eyes: highlights what the view rests on, offers
// the matching on-screen buttons, turns taps and action keys into actions.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformRef.h"

namespace engine {
class Camera;
class Shape;
}  // namespace engine

namespace game {

class CardHolder;
class Shelf;
class Box;

class PlayerInteraction : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> recticle;
  engine::TransformRef playerHand;
  engine::Ref<engine::SceneObject> pickedObject;
  glm::quat initialRotation{1, 0, 0, 0};
  engine::Ref<engine::SceneObject> interactedItem;
  engine::Ref<CardHolder> cardHolder;
  engine::Ref<Shelf> currentShelf;
  engine::Ref<Box> currentBox;
  bool canInteract = false;
  float interactionRange = 3;
  engine::Ref<engine::Camera> cachedCamera;
  glm::vec2 initialTouchPosition{0};
  glm::vec2 initialMousePosition{0};
  static constexpr float swipeThreshold = 20;

  // The look-at ray is 3 units long; the action keys reach 5.
  static constexpr float kLookRange = 3;
  static constexpr float kActionRange = 5;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnTriggerExit(engine::Shape& other) override;

  void HandleRaycast();
  void HandleTouchInput();
  void HandleInput();
  void HandlePressedInput();
  void TryPlace();
  void TryPutBack();
  void TryToOpenDeck();
  void TryPlaceOnTable();
  void TryDrop();
  void DisableAllOutlines();
  void ShowCrosshair(bool isActive);
  void FindPickedUpObjectForExamine();

  Box* heldBox() const;

 private:
  engine::SceneObject* ActionRay() const;
  void TapAt(glm::vec2 screenPoint, bool notifyWithoutInteractable);
  bool heldWalking_ = false;  // the walk switched off while a panel is up
};

}  // namespace game
