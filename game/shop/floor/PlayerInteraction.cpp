#include "game/shop/floor/PlayerInteraction.h"

#include <fmt/format.h>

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
#include "game/shell/AudioManager.h"
#include "game/shell/ChangeLayerToExamine.h"
#include "game/shell/GameAnalytics.h"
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
#include "game/shop/guidance/StoreTutorialManager.h"
#include "game/shop/hud/ShopHud.h"
#include "game/shop/tables/TableSlot.h"

namespace game {

using engine::Input;
using engine::Key;

namespace {

uint32_t InteractableMask() {
  return engine::Layers::GetMask({"Interactable"});
}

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
  if (AudioManager::Instance) AudioManager::Instance->PlayPongSound();
}

void PlayerInteraction::OnUpdate() {
  // A panel or a full-screen ad that is up holds the movement and action keys.
  const bool panelUp = IsWorldCovered();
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
  HandleRaycast();
  HandleTouchInput();
  HandleInput();
}

Box* PlayerInteraction::heldBox() const {
  return pickedObject ? pickedObject->GetComponent<Box>() : nullptr;
}

void PlayerInteraction::HandleRaycast() {
  ShopHud* hud = ShopHud::Instance;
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
    if (hud) {
      hud->SetPickAndPlaceButton(false);
      hud->SetInteractButton(false, "");
      hud->SetPutBackButton(false);
      hud->SetPickDeckButton(false);
      hud->SetPlaceCardOnTableButton(false);
    }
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
  if (!hud) return;
  const bool holdingBox = pickedObject.get() != nullptr;
  if (target.CompareTag("Shelf")) {
    Shelf* shelf = target.GetComponent<Shelf>();
    const bool stocked = shelf ? shelf->HasItem() : (!currentShelf || currentShelf->HasItem());
    if (holdingBox) {
      hud->SetPickAndPlaceButton(true);
      // An empty shelf has nothing to put back.
      hud->SetPutBackButton(stocked);
    } else if (stocked) {
      if (shelf && IsPack(shelf->itemType) &&
          (!StoreTutorialManager::Instance || StoreTutorialManager::isSetPriceOnRack))
        hud->SetPickDeckButton(true);
    } else if (!(cardHolder && cardHolder->HasItem())) {
      hud->SetPickAndPlaceButton(false);
      hud->SetPutBackButton(false);
    }
  } else if (target.CompareTag("TableSlot")) {
    hud->SetPlaceCardOnTableButton(true);
  } else if (target.CompareTag("PriceTag")) {
    if (!holdingBox) hud->SetInteractButton(true, "Set Price");
  } else if (target.CompareTag("Counter")) {
    if (!CounterManager::isPlayerOnCounter) hud->SetInteractButton(true, "Counter");
  } else if (target.CompareTag("Laptop")) {
    hud->SetInteractButton(true, "Laptop");
  } else if (target.CompareTag("Box")) {
    hud->SetInteractButton(true, "Pick");
  } else if (target.CompareTag("Door")) {
    hud->SetInteractButton(true, "Door");
  }
}

void PlayerInteraction::TapAt(glm::vec2 screenPoint, bool notifyWithoutInteractable) {
  engine::Camera* camera = cachedCamera ? cachedCamera.get() : engine::Camera::main();
  if (!camera) return;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(camera->ScreenPointToRay(screenPoint), interactionRange, InteractableMask(),
                                hit))
    return;
  interactedItem = *hit.object;
  IInteractable* interactable = InteractableOn(*hit.object);
  if (StoreTutorialManager::Instance && (interactable || notifyWithoutInteractable))
    StoreTutorialManager::Instance->PlayerInteracted();
  if (interactable) interactable->Interact();
}

void PlayerInteraction::HandleTouchInput() {
  if (!canInteract) return;
  if (Input::touchCount() > 0) {
    engine::Touch touch = Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) {
      initialTouchPosition = touch.position;
    } else if (touch.phase == engine::TouchPhase::Ended) {
      if (glm::distance(touch.position, initialTouchPosition) < swipeThreshold) TapAt(touch.position, false);
    }
  }
  if (Input::GetMouseButtonDown(0)) initialMousePosition = Input::mousePosition();
  if (Input::GetMouseButtonUp(0) &&
      glm::distance(Input::mousePosition(), initialMousePosition) < swipeThreshold)
    TapAt(Input::mousePosition(), true);
}

void PlayerInteraction::HandleInput() {
  const bool holdingBox = pickedObject.get() != nullptr;
  if (holdingBox && engine::TouchControls::GetKeyDown(Key::E)) {
    if (StoreTutorialManager::Instance) StoreTutorialManager::Instance->PlayerInteracted();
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
      if (ShopHud::Instance)
        ShopHud::Instance->ShowNotice("The box still holds stock: place it on a shelf first.");
      return;
    }
    if (StoreTutorialManager::Instance) StoreTutorialManager::Instance->PlayerInteracted();
    TryDrop();
  }
}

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
  shelf->TryPlace(heldBox());
}

void PlayerInteraction::TryPutBack() {
  engine::SceneObject* target = ActionRay();
  Shelf* shelf = target && target->CompareTag("Shelf") ? target->GetComponent<Shelf>() : nullptr;
  if (Box* box = heldBox()) {
    if (!shelf) return;
    currentShelf = *shelf;
    // A box holds one kind, as a shelf does.
    if (const ItemType kind = box->Kind();
        shelf->HasItem() && kind != ItemType::None && shelf->itemType != kind) {
      engine::Log::Info("Cannot put different types of items into the box.");
      if (ShopHud::Instance)
        ShopHud::Instance->ShowNotice(fmt::format("This box holds {}: {} stays on its shelf.",
                                                  ItemDisplayName(kind), ItemDisplayName(shelf->itemType)));
      return;
    }
    // The held box takes the item back: nothing else ever names a box to
    // return items into.
    shelf->PutItemBackToBox(*box);
    return;
  }
  if (!cardHolder || !shelf) return;
  currentShelf = *shelf;
  if (!IsPack(shelf->itemType)) return;
  if (GameAnalytics::Instance) GameAnalytics::Instance->LogPickCardPackFromRackEvent();
  if (StoreTutorialManager::Instance) StoreTutorialManager::isPickCardFromRack = true;
  // The holder refuses it with a warning in the log only; the player is told.
  if (!FirstFreeSlot(cardHolder->itemSlots) && shelf->HasItem() && ShopHud::Instance)
    ShopHud::Instance->ShowNotice("The card holder is full");
  shelf->PutItemBackToBox(*cardHolder);
}

void PlayerInteraction::HandlePressedInput() {
  engine::SceneObject* target = ActionRay();
  if (!target) return;
  interactedItem = *target;
  if (IInteractable* interactable = InteractableOn(*target)) {
    if (StoreTutorialManager::Instance) StoreTutorialManager::Instance->PlayerInteracted();
    interactable->Interact();
  }
}

void PlayerInteraction::TryToOpenDeck() {
  if (!cardHolder || !cardHolder->HasItem()) return;
  CardOpenScreen* screen = cardHolder->cardOpenScreen.get();
  // The key still works while packs are being revealed; one opening at a time.
  if (screen && screen->isOpening()) return;
  if (ShopHud::Instance) ShopHud::Instance->SetOpenDeckButton(false);
  if (StoreTutorialManager::Instance) StoreTutorialManager::isOpenDeck = true;
  if (screen) screen->StartOpenDeck();
}

void PlayerInteraction::TryPlaceOnTable() {
  engine::SceneObject* target = ActionRay();
  if (!target || !target->CompareTag("TableSlot")) return;
  TableSlot* slot = target->GetComponent<TableSlot>();
  if (!slot || !slot->isAvailable) return;
  ShopHud* hud = ShopHud::Instance;
  if (!hud) return;
  hud->SetCardCollectionDisplay(true);
  if (auto* display = hud->cardCollectionDisplay
                          ? hud->cardCollectionDisplay->GetComponent<CardCollectionDisplay>()
                          : nullptr)
    display->ShowCardCollection(slot);
}

void PlayerInteraction::TryDrop() {
  if (StoreTutorialManager::Instance) StoreTutorialManager::isBoxDrop = true;
  if (ShopHud::Instance) ShopHud::Instance->SetJotStickButton(true);
  if (!pickedObject) return;
  for (auto& c : pickedObject->components())
    if (auto* pickable = dynamic_cast<IPickable*>(c.get())) {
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
  for (engine::Transform* child : playerHand->children())
    if (auto* examine = child->object().GetComponent<ChangeLayerToExamine>()) examine->ChangeToExamineLayer();
}

void PlayerInteraction::OnTriggerExit(engine::Shape& other) {
  if (other.object().CompareTag("Rack")) currentShelf.reset();
}

}  // namespace game
