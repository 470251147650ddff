#include <glm/gtc/quaternion.hpp>

#include "engine/input/FirstPersonController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "engine/ui/Format.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/cards/CardUI.h"
#include "game/shop/customers/CustomerSpawner.h"
#include "game/shop/customers/StoreNPCController.h"
#include "game/shop/floor/Box.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/PriceTag.h"
#include "game/shop/floor/RackManager.h"
#include "game/shop/floor/Shelf.h"
#include "game/shop/tables/TableCard.h"
#include "game/shop/tables/TableManager.h"
#include "scenes/shop/ShopParts.h"
#include "tests/game/cards/CardsFixture.h"
#include "tests/game/shop/PlayerDriver.h"
#include "tests/support/Cash.h"

namespace game::testing {

class CardsSceneTest : public CardsFixture {
 protected:
  // The namespace is spelled out because these members hide the free functions of the same name.
  void StandBefore(glm::vec3 target, glm::vec3 from) { game::testing::StandBefore(*world, target, from); }
  void LookAt(glm::vec3 target) { game::testing::LookAt(*world, target); }
  void Press(engine::Key key) { game::testing::Press(*world, key); }
};

TEST_F(CardsSceneTest, FromARackPackToACardOnSaleAtAPriceOfOurOwn) {
  // Stock a shelf with basic packs from the waiting delivery box.
  Box* box = PickUpBox(*world, ItemType::BasicPack);
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(player->pickedObject.get(), &box->object());
  Shelf* shelf = scene().Find("Rack 1/Shelf 2")->GetComponent<Shelf>();
  const glm::vec3 shelfAt = shelf->transform().position() + glm::vec3(0, 0.2f, 0);
  StandBefore(shelfAt, shelfAt + glm::vec3(0, 0, 1.6f));
  for (int i = 0; i < 12; ++i) Press(engine::Key::E);
  CloseFullScreenAd(*world);  // the full shelf's
  Press(engine::Key::Q);
  world->Advance(1.2f);

  // One pack into the holder, and open it.
  LookAt(shelfAt);
  Press(engine::Key::R);
  world->Advance(0.6f);
  ASSERT_TRUE(holder->HasItem());
  EXPECT_FALSE(GameConstants::isPlayerCanInteract);
  Press(engine::Key::Z);
  world->Advance(22.5f);
  ASSERT_EQ(CollectionSize(), 6);
  EXPECT_TRUE(GameConstants::isPlayerCanInteract);
  // The interstitial that follows the opening is closed.
  if (auto* close = engine::ui::Find<engine::ui::Button>(scene(), "Ads/Advertisement/Close")) close->Press();
  world->Step(2);

  // Lay the first card on a display slot.
  TableSlot& slot = Slot(1, 1);
  const glm::vec3 slotAt = slot.transform().position();
  StandBefore(slotAt, slotAt + glm::vec3(0, 0, 1.3f));
  EXPECT_TRUE(scene().Find("HUD/Gameplay/PlaceCard") != nullptr);
  Press(engine::Key::P);
  ASSERT_TRUE(Display().object().activeSelf());
  ASSERT_EQ(Display().tileCount(), 6);
  const CardRef chosen = Collection().front();
  auto* tile = Display().instantiatedCards.front()->GetComponent<CardUI>();
  ASSERT_TRUE(tile->cardButton->Press());
  world->Advance(0.6f);
  EXPECT_FALSE(Display().object().activeSelf());
  // The card is out on the table, still the player's until it is paid for.
  EXPECT_EQ(InHand().size(), 5u);
  EXPECT_EQ(CollectionSize(), 6);
  ASSERT_FALSE(slot.IsAvailable());
  EXPECT_EQ(slot.tableCard->cardData, chosen);
  Item* item = slot.shelf->TopItem();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->sellPrice, chosen->sellPrice);

  // Price it at the slot's tag: the card alone takes the new price.
  LookAt(slot.priceTag->transform().position());
  Press(engine::Key::F);
  auto* slider = engine::ui::Find<engine::ui::Slider>(scene(), "HUD/PricePanel/Window/Sell");
  ASSERT_NE(slider, nullptr);
  ASSERT_TRUE(scene().Find("HUD/PricePanel") != nullptr);
  const Money price = Money::Cents(chosen->costPrice.cents() * 13 / 10);
  slider->Slide(price.DollarsFloat());
  auto* done = engine::ui::Find<engine::ui::Button>(scene(), "HUD/PricePanel/Window/Done");
  ASSERT_NE(done, nullptr) << "the price panel did not open; looking at "
                           << (player->interactedItem ? player->interactedItem->name : "nothing");
  done->Press();
  world->Step(2);
  EXPECT_EQ(item->sellPrice, price);
  EXPECT_EQ(slot.priceTagText->text, "Price: $" + price.ToF2());

  // A card buyer at that table takes it to the counter; the slot is free for the next card.
  TableManager* station = scene().Find("Display Table 1")->GetComponentInChildren<TableManager>();
  ASSERT_NE(station, nullptr);
  ShopRacks::Instance->tableManagers = {engine::Ref<TableManager>(station)};
  CustomerSpawner* spawner = CustomerSpawner::Instance;
  ASSERT_NE(spawner, nullptr);
  const engine::Template base = scenes::shop::ShopCustomerTemplate(0);
  const engine::Template cardBuyer{base.name, [base](engine::SceneObject& root) {
                                     base.build(root);
                                     root.GetComponent<StoreNPCController>()->buyerKind =
                                         StoreNPCController::BuyerKind::Card;
                                   }};
  engine::SceneObject& buyerObject =
      scene().Spawn(cardBuyer, spawner->spawnPoint->position(), spawner->spawnPoint->rotation());
  auto* buyer = buyerObject.GetComponent<StoreNPCController>();
  ++spawner->currentCustomerCount;
  ASSERT_TRUE(world->RunUntil([&] { return !buyer->itemList.empty() && !buyer->counterQueue.empty(); }, 60))
      << "the buyer never queued: " << [&] {
           std::string all;
           for (const auto& line : world->log().Lines()) all += line.text + "\n";
           return all.substr(all.size() > 3000 ? all.size() - 3000 : 0);
         }();
  ASSERT_EQ(buyer->itemList.size(), 1u);
  EXPECT_EQ(buyer->itemList.front().get(), item);
  EXPECT_EQ(buyer->itemList.front()->sellPrice, price);
  EXPECT_TRUE(slot.IsAvailable());
  EXPECT_TRUE(slot.TryPlace(Collection().front()));
}

}  // namespace game::testing
