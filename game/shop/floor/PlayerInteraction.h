#pragma once
// The shop player's hands and eyes: highlights what the view rests on, offers
// the matching on-screen buttons, turns taps and action keys into actions.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/core/TransformRef.h"

namespace engine {
class Camera;
class Shape;
}  // namespace engine

namespace game {

class CardHolder;
class Shelf;
class Box;
class TableSlot;

// The on-screen action buttons that suit what the view rests on; a button
// left empty keeps its state. `interact` names the interact button ("" hides it).
struct ActionsOffered {
  std::optional<bool> pickAndPlace, putBack, pickPack, placeCard;
  std::optional<std::string> interact;
};
// The player tapped a thing or pressed a key on it (the tutorial counts these).
struct PlayerActed {};
// The player aims at a free display slot to put a card on it.
struct TableSlotChosen {
  TableSlot* slot;
};
// The drop key with stock still in the box: nothing is thrown away.
struct DropRefused {};
struct PlayerStarted {};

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
  // The scene's player, looked up once by those that have no reference to it.
  static PlayerInteraction* In(engine::Scene& scene);

  engine::Signal<const PlayerStarted&> started;
  engine::Signal<const ActionsOffered&> actionsOffered;
  engine::Signal<const PlayerActed&> acted;
  engine::Signal<const TableSlotChosen&> tableSlotChosen;
  engine::Signal<const DropRefused&> dropRefused;

 private:
  engine::SceneObject* ActionRay() const;
  void TapAt(glm::vec2 screenPoint, bool notifyWithoutInteractable);
  bool heldWalking_ = false;  // the walk switched off while a panel is up
};

}  // namespace game
