#pragma once
// A bare scene with hand-built shelves, boxes and a HUD-less player, for
// testing the shop floor without the whole shop around it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/shop/floor/Box.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/PriceTag.h"
#include "game/shop/floor/Shelf.h"
#include "scenes/SceneRegistry.h"
#include "scenes/shop/StockTemplates.h"
#include "tests/support/TestWorld.h"

namespace game::testing {

class ShopFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    scenes::RegisterAll();
    world = std::make_unique<engine::testing::TestWorld>();
    managerObject = &scene().CreateObject("Shelf Manager");
    managerObject->AddComponent<ShelfManager>();
    world->Step();
  }

  engine::Scene& scene() { return world->scene(); }

  // A shelf with this many pack and box points, its tag and a label.
  Shelf& MakeShelf(int packPoints, int boxPoints, glm::vec3 at = glm::vec3(0)) {
    engine::SceneObject& o = scene().CreateObject("Shelf");
    o.transform().SetPosition(at);
    auto& shelf = o.AddComponent<Shelf>();
    for (int i = 0; i < packPoints; ++i) {
      auto& p = scene().CreateObject("Pack Point", &o.transform());
      p.transform().SetLocalPosition({0.2f * i, 0, 0});
      shelf.itemPositions.emplace_back(p.transform());
    }
    for (int i = 0; i < boxPoints; ++i) {
      auto& p = scene().CreateObject("Box Point", &o.transform());
      shelf.itemBoxPositions.emplace_back(p.transform());
    }
    auto& tagObject = scene().CreateObject("Price Tag", &o.transform());
    auto& tag = tagObject.AddComponent<PriceTag>();
    tag.shelf = shelf;
    shelf.priceTag = tag;
    auto& label = scene().CreateObject("Label").AddComponent<engine::ui::Text>();
    shelf.priceTagText = label;
    return shelf;
  }

  // A full delivery box of this kind, started.
  Box& MakeBox(ItemType type, glm::vec3 at = {0, 0, 3}) {
    engine::SceneObject& o = scene().Spawn(scenes::shop::DeliveryBoxTemplate(type), at);
    world->Step();
    return *o.GetComponent<Box>();
  }

  Item& MakeItem(ItemType type) {
    engine::SceneObject& o = scene().Spawn(scenes::shop::ItemTemplate(type));
    world->Step();
    return *o.GetComponent<Item>();
  }

  std::string Label(Shelf& shelf) { return shelf.priceTagText->text; }

  std::unique_ptr<engine::testing::TestWorld> world;
  engine::SceneObject* managerObject = nullptr;
};

}  // namespace game::testing
