#pragma once
// Keeps the shop between runs: brings the kept shop back when the scene
// starts (shelves, prices, boxes and the one in hand, an order on its way,
// the door, table cards, the card holder, the served count, the objective)
// and gathers it for the store as it changes.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/core/TransformRef.h"
#include "game/shell/WorldKeeper.h"
#include "game/shop/ShopWorld.h"

namespace game {

class Box;

class ShopKeeper : public WorldKeeper {
 public:
  // Set by the scene: the template of an item and of a full delivery box of a kind.
  std::function<const engine::Template*(ItemType)> itemTemplate;
  std::function<const engine::Template*(ItemType)> boxTemplate;
  // Where a box comes back when the place it was kept is not on the lot.
  engine::TransformRef deliveryPoint;
  ShopBounds bounds;
  // Set by the scene: the objective line is presentation, so the keeper only
  // carries its step: read when gathering, handed back once the shop is restored.
  std::function<int()> objectiveStep;
  std::function<void(int objectiveStep)> handBackObjective;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

  // The shop as it stands now, as it would be kept.
  ShopWorld GatherShop();
  // What the load found: a kept shop, when it was saved, what could not be read.
  bool wasKept() const { return read_.found; }
  const std::string& keptAt() const { return read_.savedAt; }
  const std::vector<AsideRow>& notLoaded() const { return notLoaded_; }

 protected:
  std::vector<engine::StoreTable> Gather() override;

 private:
  void Restore();
  void PutAside(AsideRow row);

  ShopWorldRead read_;
  std::vector<AsideRow> notLoaded_;
  engine::Ref<Box> toHand_;
  int framesToHand_ = -1;
};

}  // namespace game
