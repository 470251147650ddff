/*
 * Turns the player's view, taps and keys into actions on shop objects. Each frame a short ray from
 * the camera finds the target, raises the buttons that suit it and sets canInteract, which then
 * gates taps; the action keys cast a longer ray of their own. Objects are acted on through
 * IInteractable, IPickable or Shelf, while signals tell listeners what was offered or done.
 * pickedObject decides whether shelf actions use the held box or the card holder, and currentShelf
 * remembers the shelf last used.
 */
#include "game/shop/floor/PlayerInteraction.h"

#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/FirstPersonController.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Shape.h"
#include "engine/render/Outline.h"
#include "engine/render/RenderSystem.h"
#include "game/shell/ChangeLayerToExamine.h"
#include "game/shell/PointerLock.h"
#include "game/shop/GameConstants.h"
#include "game/shop/cards/CardAnimationController.h"
#include "game/shop/cards/CardCollectionDisplay.h"
#include "game/shop/cards/CardOpenScreen.h"
#include "game/shop/checkout/CounterManager.h"
#include "game/shop/floor/Box.h"
#include "game/shop/floor/CardHolder.h"
#include "game/shop/floor/IInteractable.h"
#include "game/shop/floor/Shelf.h"
#include "game/shop/tables/TableSlot.h"

namespace game {

using engine::Input;
using engine::Key;

namespace {

uint32_t InteractableMask() {
  return engine::Layers::GetMask({"Interactable"});
}

// IInteractable is not a Component, so each component is tested by dynamic_cast; the first that
// implements it wins, and null means there is nothing to act on.
IInteractable* InteractableOn(engine::SceneObject& object) {
  for (auto& c : object.components())
    if (auto* i = dynamic_cast<IInteractable*>(c.get())) return i;
  return nullptr;
}

}  // namespace

void PlayerInteraction::OnCreate() {
  cachedCamera = engine::Camera::main();
}

void PlayerInteraction::OnStart() {
  started.Raise({});
}

PlayerInteraction* PlayerInteraction::In(engine::Scene& scene) {
  return scene.FindObjectOfType<PlayerInteraction>(true);
}

void PlayerInteraction::OnUpdate() {
  // A panel or a full-screen ad that is up holds the movement and action keys.
  const bool panelUp = IsWorldCovered();
  // heldWalking_ records that the walk was switched off here. A walk that was already off when the
  // panel came up therefore stays off after it closes.
  if (auto* walker = GetComponent<engine::FirstPersonController>()) {
    if (panelUp && walker->canMove) {
      walker->canMove = false;
      heldWalking_ = true;
    } else if (!panelUp && heldWalking_) {
      walker->canMove = true;
      heldWalking_ = false;
    }
  }
  if (panelUp) return;
  // The ray goes first because HandleTouchInput depends on the canInteract it sets.
  HandleRaycast();
  HandleTouchInput();
  HandleInput();
}

Box* PlayerInteraction::heldBox() const {
  return pickedObject ? pickedObject->GetComponent<Box>() : nullptr;
}

void PlayerInteraction::HandleRaycast() {
  if (!GameConstants::isPlayerCanInteract) {
    canInteract = false;
    DisableAllOutlines();
    return;
  }
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(engine::Physics::StraightAhead(camera->transform()), kLookRange,
                                InteractableMask(), hit)) {
    // Explicit false values and an empty name hide the buttons; a default ActionsOffered would
    // leave them all as they were.
    actionsOffered.Raise({false, false, false, false, std::string()});
    canInteract = false;
    DisableAllOutlines();
    return;
  }
  engine::SceneObject& target = *hit.object;
  interactedItem = target;
  if (auto* outline = target.GetComponent<engine::Outline>()) {
    canInteract = true;
    outline->SetOn(true);
  }
  const bool holdingBox = pickedObject.get() != nullptr;
  ActionsOffered offer;
  if (target.CompareTag("Shelf")) {
    Shelf* shelf = target.GetComponent<Shelf>();
    // A target tagged Shelf without a Shelf component is judged by the last shelf used, and counts
    // as stocked when there is none.
    const bool stocked = shelf ? shelf->HasItem() : (!currentShelf || currentShelf->HasItem());
    if (holdingBox) {
      offer.pickAndPlace = true;
      // An empty shelf has nothing to put back.
      offer.putBack = stocked;
    } else if (stocked) {
      // Only packs fit the card holder, so a stocked shelf of boxes offers no pick button to empty
      // hands.
      if (shelf && IsPack(shelf->itemType)) offer.pickPack = true;
    } else if (!(cardHolder && cardHolder->HasItem())) {
      // Both buttons are hidden only when the shelf, the hands and the holder are all empty; with
      // packs in the holder they keep their state.
      offer.pickAndPlace = false;
      offer.putBack = false;
    }
  } else if (target.CompareTag("TableSlot")) {
    offer.placeCard = true;
  } else if (target.CompareTag("PriceTag")) {
    if (!holdingBox) offer.interact = "Set Price";
  } else if (target.CompareTag("Counter")) {
    if (!CounterManager::isPlayerOnCounter) offer.interact = "Counter";
  } else if (target.CompareTag("Laptop")) {
    offer.interact = "Laptop";
  } else if (target.CompareTag("Box")) {
    offer.interact = "Pick";
  } else if (target.CompareTag("Door")) {
    offer.interact = "Door";
  }
  actionsOffered.Raise(offer);
}

// Casts through the tapped point rather than straight ahead, so the object hit can differ from the
// highlighted one. With notifyWithoutInteractable set, a hit raises acted even if nothing on the
// object can be interacted with.
void PlayerInteraction::TapAt(glm::vec2 screenPoint, bool notifyWithoutInteractable) {
  engine::Camera* camera = cachedCamera ? cachedCamera.get() : engine::Camera::main();
  if (!camera) return;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(camera->ScreenPointToRay(screenPoint), interactionRange, InteractableMask(),
                                hit))
    return;
  interactedItem = *hit.object;
  IInteractable* interactable = InteractableOn(*hit.object);
  if (interactable || notifyWithoutInteractable) acted.Raise({});
  if (interactable) interactable->Interact();
}

void PlayerInteraction::HandleTouchInput() {
  if (!canInteract) return;
  if (Input::touchCount() > 0) {
    engine::Touch touch = Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
      initialTouchPosition = touch.position;
    } else if (touch.phase == engine::TouchPhase::Ended) {
      // A tap is a press and release less than 20 apart: from (100, 100) to (112, 109) is 15 and
      // counts, while (116, 112) is exactly 20 and does not.
      if (glm::distance(touch.position, initialTouchPosition) < swipeThreshold) TapAt(touch.position, false);
    }
  }
  if (Input::GetMouseButtonDown(0)) initialMousePosition = Input::mousePosition();
  if (Input::GetMouseButtonUp(0) &&
      glm::distance(Input::mousePosition(), initialMousePosition) < swipeThreshold)
    TapAt(Input::mousePosition(), true);
}

void PlayerInteraction::HandleInput() {
  // At most one action runs per frame, in the order tested. E and Q need something in the hand, so
  // with empty hands their tests fail and the chain goes on to the next key.
  const bool holdingBox = pickedObject.get() != nullptr;
  if (holdingBox && engine::TouchControls::GetKeyDown(Key::E)) {
    acted.Raise({});
    TryPlace();
  } else if (engine::TouchControls::GetKeyDown(Key::R)) {
    TryPutBack();
  } else if (engine::TouchControls::GetKeyDown(Key::F)) {
    HandlePressedInput();
  } else if (engine::TouchControls::GetKeyDown(Key::Z)) {
    TryToOpenDeck();
  } else if (engine::TouchControls::GetKeyDown(Key::P)) {
    TryPlaceOnTable();
  } else if (holdingBox && engine::TouchControls::GetKeyDown(Key::Q)) {
    // Like the on-screen button, which is offered for an empty box only:
    // the key never throws stock away.
    if (Box* box = heldBox(); box && box->HasItem()) {
      dropRefused.Raise({});
      return;
    }
    acted.Raise({});
    TryDrop();
  }
}

// Casts anew instead of using interactedItem because the keys reach further than the look ray: a
// shelf 4 units away is not highlighted at range 3 but can still be used at range 5. Returns null
// when there is no camera or no hit.
engine::SceneObject* PlayerInteraction::ActionRay() const {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return nullptr;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(engine::Physics::StraightAhead(camera->transform()), kActionRange,
                                InteractableMask(), hit))
    return nullptr;
  return hit.object;
}

void PlayerInteraction::TryPlace() {
  engine::SceneObject* target = ActionRay();
  if (!target || !target->CompareTag("Shelf")) return;
  Shelf* shelf = target->GetComponent<Shelf>();
  if (!shelf) return;
  currentShelf = *shelf;
  // The held object may not be a Box; heldBox then gives null, which Shelf::TryPlace ignores.
  shelf->TryPlace(heldBox());
}

void PlayerInteraction::TryPutBack() {
  engine::SceneObject* target = ActionRay();
  Shelf* shelf = target && target->CompareTag("Shelf") ? target->GetComponent<Shelf>() : nullptr;
  // A held box takes precedence over the card holder. It can take back any kind the shelf holds,
  // whereas the holder takes packs only.
  if (Box* box = heldBox()) {
    if (!shelf) return;
    currentShelf = *shelf;
    // The held box takes the item back (one kind a box, as a shelf): nothing
    // else ever names a box to return items into.
    shelf->PutItemBackToBox(*box);
    return;
  }
  if (!cardHolder || !shelf) return;
  currentShelf = *shelf;
  if (!IsPack(shelf->itemType)) return;
  // The floor says when the holder is full; the pick is counted either way.
  shelf->PutItemBackToBox(*cardHolder);
}

void PlayerInteraction::HandlePressedInput() {
  engine::SceneObject* target = ActionRay();
  if (!target) return;
  interactedItem = *target;
  if (IInteractable* interactable = InteractableOn(*target)) {
    acted.Raise({});
    interactable->Interact();
  }
}

void PlayerInteraction::TryToOpenDeck() {
  if (!cardHolder || !cardHolder->HasItem()) return;
  // A holder without a screen does nothing here, as the opening itself is started by the screen.
  CardOpenScreen* screen = cardHolder->cardOpenScreen.get();
  // The key still works while packs are being revealed; one opening at a time.
  if (screen && screen->isOpening()) return;
  if (screen) screen->StartOpenDeck();
}

void PlayerInteraction::TryPlaceOnTable() {
  engine::SceneObject* target = ActionRay();
  if (!target || !target->CompareTag("TableSlot")) return;
  TableSlot* slot = target->GetComponent<TableSlot>();
  if (!slot || !slot->isAvailable) return;
  // Only announces the chosen slot; no card is placed and the slot is not marked taken here.
  tableSlotChosen.Raise({slot});
}

void PlayerInteraction::TryDrop() {
  if (!pickedObject) return;
  for (auto& c : pickedObject->components())
    if (auto* pickable = dynamic_cast<IPickable*>(c.get())) {
      // Only the first pickable component is dropped. pickedObject is not cleared in this method.
      pickable->Drop();
      return;
    }
}

void PlayerInteraction::DisableAllOutlines() {
  // The render system knows which outlines are on; a copy, since switching
  // one off takes it out of that list.
  const std::vector<engine::Outline*> on = engine::Runtime::Current().Get<engine::RenderSystem>().outlines();
  for (engine::Outline* outline : on) outline->SetOn(false);
}

void PlayerInteraction::ShowCrosshair(bool isActive) {
  if (recticle) recticle->SetActive(isActive);
}

void PlayerInteraction::FindPickedUpObjectForExamine() {
  if (!playerHand) {
    engine::Log::Warning("Player hand transform is not assigned!");
    return;
  }
  // Looks at direct children of the hand only; objects nested deeper keep their layer.
  for (engine::Transform* child : playerHand->children())
    if (auto* examine = child->object().GetComponent<ChangeLayerToExamine>()) examine->ChangeToExamineLayer();
}

void PlayerInteraction::OnTriggerExit(engine::Shape& other) {
  // Once the player leaves a rack, its shelf no longer stands in for a target that has no Shelf
  // component.
  if (other.object().CompareTag("Rack")) currentShelf.reset();
}

}  // namespace game
