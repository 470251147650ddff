#pragma once
// The player's pack holder: packs taken from a shelf wait here to be opened.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TransformRef.h"
#include "game/shop/floor/IInteractable.h"
#include "game/shop/model/Floor.h"

namespace game {

class Item;
class PlayerInteraction;
class CardOpenScreen;

class CardHolder : public engine::Component, public IInteractable {
 public:
  engine::Ref<CardOpenScreen> cardOpenScreen;
  std::vector<engine::TransformRef> itemSlots;
  engine::Ref<PlayerInteraction> playerInteraction;
  bool isOpened = false;

  bool HasItem() const;
  Item* GetItem() const;
  int itemCount() const;
  // Takes a pack into the first free slot; false (with a warning) when full.
  bool PutItemBack(engine::SceneObject& item);
  // The same for a pack a shelf hands over, which tells the floor itself.
  bool Accept(engine::SceneObject& item);
  void Interact() override;
  void PlayAnimation();
  PlayerInteraction* GetPlayer();
  void DestroyItemInCardHolder();

  // The scene's floor, which holds the holder's packs.
  Floor& floor() const;

 private:
  mutable Floor* floor_ = nullptr;
};

}  // namespace game
