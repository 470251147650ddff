#pragma once
// The player's pack holder: packs taken from a shelf wait here to be opened.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TransformRef.h"
#include "game/shop/floor/IInteractable.h"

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
  void Interact() override;
  void PlayAnimation();
  PlayerInteraction* GetPlayer();
  void DestroyItemInCardHolder();
};

}  // namespace game
