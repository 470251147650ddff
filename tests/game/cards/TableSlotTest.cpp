#include "engine/physics/Shape.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Format.h"
#include "engine/ui/Text.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/PriceTag.h"
#include "game/shop/floor/Shelf.h"
#include "game/shop/tables/TableCard.h"
#include "tests/game/cards/CardsFixture.h"
#include "tests/support/Cash.h"

namespace game::testing {

using TableSlotTest = CardsFixture;

TEST_F(TableSlotTest, ALaidCardIsOnSaleAtItsOwnPrices) {
  TableSlot& slot = Slot(1, 1);
  ASSERT_TRUE(slot.IsAvailable());
  EXPECT_FALSE(slot.priceTag->object().activeSelf());
  const CardRef card = CatalogueCard(CardType::Rare);
  ASSERT_TRUE(slot.TryPlace(card));
  world->Advance(0.6f);
  EXPECT_FALSE(slot.IsAvailable());
  EXPECT_TRUE(slot.HasItem());
  EXPECT_TRUE(slot.priceTag->object().activeSelf());
  EXPECT_FALSE(slot.GetComponent<engine::Shape>()->enabled());
  Item* item = slot.shelf->TopItem();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item, slot.tableCard->item.get());
  EXPECT_TRUE(item->isTradingCard);
  EXPECT_EQ(item->type, ItemType::None);
  // The item's own start kept the card's prices: a buyer pays the card's sell price.
  EXPECT_EQ(item->sellPrice, card->sellPrice);
  EXPECT_EQ(item->marketPrice, card->marketPrice);
  EXPECT_EQ(item->costPrice, card->costPrice);
  EXPECT_EQ(slot.priceTagText->text, "Price: $" + card->sellPrice.ToF2());
  EXPECT_TRUE(slot.priceTag->isReadyToUpdate);
  EXPECT_EQ(slot.tableCard->cardImage->material.texture, card->cardImage);
}

TEST_F(TableSlotTest, OnlyTheFaceOfTheCardsRarityShows) {
  for (int t = 0; t < 4; ++t) {
    // A taken slot refuses a second card, so each type gets its own: t = 0 to 3 gives (1,1),
    // (1,2), (2,3) and (2,4).
    TableSlot& slot = Slot(1 + t / 2, 1 + t);
    ASSERT_TRUE(slot.TryPlace(CatalogueCard(static_cast<CardType>(t))));
    const auto& faces = slot.tableCard->cardPrefabs;
    ASSERT_EQ(faces.size(), 4u);
    for (int f = 0; f < 4; ++f) EXPECT_EQ(faces[f]->activeSelf(), f == t) << "card " << t << " face " << f;
  }
}

TEST_F(TableSlotTest, ATakenSlotRefusesAndNothingChanges) {
  TableSlot& slot = Slot(2, 3);
  ASSERT_TRUE(slot.TryPlace(CatalogueCard(CardType::Common)));
  TableCard* first = slot.tableCard.get();
  // The counter is static and may already hold earlier placements, so the refusal is checked
  // against this reading and not against a fixed number.
  const int placed = GameConstants::totalCardPlaced;
  EXPECT_FALSE(slot.TryPlace(CatalogueCard(CardType::Epic)));
  EXPECT_TRUE(world->log().Contains("Shelf is full"));
  EXPECT_EQ(slot.tableCard.get(), first);
  EXPECT_EQ(slot.shelf->itemCount(), 1);
  EXPECT_EQ(GameConstants::totalCardPlaced.get(), placed);
}

TEST_F(TableSlotTest, AdsComeWithTheFourthAndSeventhCard) {
  std::vector<int> adsAfterEach;
  int before = AdRequests();
  for (int i = 0; i < 7; ++i) {
    // Walks through seven free slots: i = 0 to 3 gives (1,1) to (1,4), and i = 4 to 6 gives (2,1)
    // to (2,3).
    ASSERT_TRUE(Slot(1 + i / 4, 1 + i % 4).TryPlace(CatalogueCard(CardType::Common, i)));
    // AdRequests is a running total, so only the growth since the previous card is stored.
    adsAfterEach.push_back(AdRequests() - before);
    before = AdRequests();
  }
  EXPECT_EQ(adsAfterEach, (std::vector<int>{0, 0, 0, 1, 0, 0, 1}));
}

TEST_F(TableSlotTest, AFreedSlotTakesANewCardWhileTheOldOneIsInTheBuyersHand) {
  TableSlot& slot = Slot(1, 4);
  ASSERT_TRUE(slot.TryPlace(CatalogueCard(CardType::Rare)));
  world->Advance(0.6f);
  // The second placement makes slot.tableCard refer to the new card, so the old one needs its own
  // reference to be checked later.
  engine::Ref<TableCard> sold = slot.tableCard;
  // What a card buyer does: takes the item off the shelf, frees the slot.
  engine::SceneObject& hand = scene().CreateObject("Buyer Hand");
  Item* item = slot.shelf->RemoveItem();
  ASSERT_NE(item, nullptr);
  item->transform().SetParent(&hand.transform(), true);
  slot.SetAvailability(true);
  EXPECT_TRUE(slot.GetComponent<engine::Shape>()->enabled());
  EXPECT_FALSE(slot.priceTag->object().activeSelf());

  const CardRef next = CatalogueCard(CardType::Epic);
  ASSERT_TRUE(slot.TryPlace(next));
  world->Advance(0.6f);
  EXPECT_TRUE(sold);
  EXPECT_EQ(sold->cardData, CatalogueCard(CardType::Rare));
  EXPECT_EQ(slot.tableCard->cardData, next);
  EXPECT_EQ(slot.shelf->TopItem(), slot.tableCard->item.get());
}

}  // namespace game::testing
