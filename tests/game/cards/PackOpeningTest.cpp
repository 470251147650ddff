#include <map>
#include <set>

#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "tests/game/cards/CardsFixture.h"
#include "tests/game/shop/PlayerDriver.h"

namespace game::testing {

class PackOpeningTest : public CardsFixture {
 protected:
  bool GameplayShown() { return ShopHud::Instance->gameplayUICanvas->activeSelf(); }
};

TEST_F(PackOpeningTest, TheAuthoredCatalogue) {
  const auto& cards = CardCatalogue::Cards();
  ASSERT_GE(cards.size(), 40u);
  std::map<CardType, int> byType;
  std::set<std::string> ids;
  for (const auto& c : cards) {
    ++byType[c->cardType];
    EXPECT_TRUE(ids.insert(c->id).second) << c->id;
    EXPECT_EQ(c->id.size(), 36u);
    EXPECT_GE(c->power, 1);
    EXPECT_LE(c->power, 100);
    ASSERT_NE(c->cardImage, nullptr) << c->cardName;
    EXPECT_GT(c->cardImage->width, 0);
  }
  // The four shares add up to 40, the minimum size asked for above.
  EXPECT_EQ(byType[CardType::Common], 16);
  EXPECT_EQ(byType[CardType::Rare], 12);
  EXPECT_EQ(byType[CardType::Epic], 8);
  EXPECT_EQ(byType[CardType::Legendary], 4);
}

TEST_F(PackOpeningTest, WithoutATapAPackOfSixTakesTwentyTwoSeconds) {
  AddPack(ItemType::BasicPack);
  EXPECT_FALSE(GameConstants::isPlayerCanInteract);
  // Counts packs still waiting. It falls to 0 when the opening starts, not when it ends, so it
  // cannot tell whether an opening is running.
  EXPECT_EQ(CardAnimationController::deckInHand.get(), 1);
  PressOpen();
  EXPECT_TRUE(screen->isOpening());
  EXPECT_EQ(CardAnimationController::deckInHand.get(), 0);
  EXPECT_FALSE(holder->object().activeSelf());
  EXPECT_FALSE(GameplayShown());
  EXPECT_FLOAT_EQ(screen->packTopImage->fillAmount, 1.0f);

  world->Advance(1.5f);  // half way through the tear
  // Half of the pack's top is gone after 1.5 s, so the tear takes about 3 s. The first card turns
  // a second after that.
  EXPECT_NEAR(screen->packTopImage->fillAmount, 0.5f, 0.02f);
  world->Advance(2.4f);  // 3.9 s after the press
  EXPECT_EQ(CollectionSize(), 0);
  EXPECT_TRUE(screen->cardBackSide->activeSelf());
  world->Advance(0.2f);  // the first card starts to turn at 4 s, and is the player's at once
  EXPECT_EQ(CollectionSize(), 1);
  // Cards turn 3 s apart, at 4, 7, 10, 13, 16 and 19 s. The loop starts at 4.1 s, so card 2 is
  // checked at 6.9 s, when it must not be there yet, and at 7.1 s, when it must.
  for (int k = 2; k <= 6; ++k) {
    world->Advance(2.8f);
    EXPECT_EQ(CollectionSize(), k - 1) << "card " << k;
    world->Advance(0.2f);
    EXPECT_EQ(CollectionSize(), k) << "card " << k;
  }
  // The sixth card flies off at 21.5 s and is gone at 22 s.
  world->Advance(2.7f);
  EXPECT_TRUE(screen->isOpening());
  EXPECT_FALSE(GameConstants::isPlayerCanInteract);
  world->Advance(0.2f);
  EXPECT_FALSE(screen->isOpening());
  EXPECT_TRUE(GameConstants::isPlayerCanInteract);
  EXPECT_TRUE(holder->object().activeSelf());
  EXPECT_FALSE(holder->HasItem());
  EXPECT_TRUE(GameplayShown());
  EXPECT_TRUE(player->recticle->activeSelf());
  EXPECT_FALSE(controller->object().activeSelf());
}

TEST_F(PackOpeningTest, TapsInTheFirstSecondAreIgnoredLaterOnesDismissAndTheTimerThenDoesNothing) {
  AddPack(ItemType::BasicPack);
  PressOpen();
  // The first card turned at 4 s, so this is 0.1 s into its reveal. Taps count from 1 s on.
  world->Advance(4.1f);
  ASSERT_EQ(CollectionSize(), 1);
  input().Tap({640, 360});  // 0.1 s into the reveal
  world->Advance(0.6f);
  input().Tap({640, 360});  // 0.7 s
  world->Advance(0.5f);
  EXPECT_EQ(CollectionSize(), 1);
  EXPECT_FALSE(controller->card->touchDetected);
  EXPECT_FALSE(controller->card->isLeaving());

  input().Tap({640, 360});  // 1.2 s: leaves at once, the next card turns 0.5 s later
  world->Advance(0.1f);
  EXPECT_TRUE(controller->card->touchDetected);
  EXPECT_TRUE(controller->card->isLeaving());
  // The tap came at 5.2 s and the next card turns at 5.7 s; it is now 5.85 s.
  world->Advance(0.55f);
  EXPECT_EQ(CollectionSize(), 2);
  // The first card's timer runs out now, and must not take the second card.
  world->Advance(1.5f);
  // It is now 7.35 s. The first card's own 2.5 s ran out at 6.5 s, when the second card had been
  // showing for less than a second; a timer not tied to its card would have sent that one off.
  EXPECT_EQ(CollectionSize(), 2);
  EXPECT_FALSE(controller->card->isLeaving());
  // After the first tap the tap watch dismisses cards also without a tap, at 2.5 s.
  world->Advance(0.9f);
  // At 8.25 s the second card has been up for about 2.55 s, just past its limit. The third follows
  // 0.5 s after it leaves, and so is in the collection at 8.85 s.
  EXPECT_TRUE(controller->card->isLeaving());
  world->Advance(0.6f);
  EXPECT_EQ(CollectionSize(), 3);
}

TEST_F(PackOpeningTest, TheFirstCardHasThePacksRarityTheRestAreCommon) {
  const std::pair<ItemType, CardType> cases[] = {{ItemType::BasicPack, CardType::Common},
                                                 {ItemType::RarePack, CardType::Rare},
                                                 {ItemType::EpicPack, CardType::Epic},
                                                 {ItemType::LegendaryPack, CardType::Legendary}};
  for (auto [pack, first] : cases) {
    const int before = CollectionSize();
    AddPack(pack);
    PressOpen();
    world->Advance(22.5f);
    ASSERT_TRUE(GameConstants::isPlayerCanInteract);
    CloseFullScreenAd(*world);  // the one after each opening
    const auto cards = Collection();
    ASSERT_EQ(static_cast<int>(cards.size()), before + 6);
    EXPECT_EQ(cards[before]->cardType, first) << ItemTypeName(pack);
    for (int i = before + 1; i < before + 6; ++i) EXPECT_EQ(cards[i]->cardType, CardType::Common);
  }
  // A box (or anything that is not a pack) guarantees a common.
  EXPECT_EQ(CardAnimationController::GetCardTypeFromItemType(ItemType::LegendaryBox), CardType::Common);
  EXPECT_EQ(CardAnimationController::GetCardTypeFromItemType(ItemType::None), CardType::Common);
}

TEST_F(PackOpeningTest, OnePressOpensEveryWaitingPackAndReleasesTheLockOnlyAtTheEnd) {
  // Earlier requests may already be in the log, so later counts are compared with this one.
  const int adsBefore = AdRequests();
  for (ItemType t : {ItemType::BasicPack, ItemType::RarePack, ItemType::EpicPack}) AddPack(t);
  EXPECT_EQ(CardAnimationController::deckInHand.get(), 3);
  PressOpen();
  for (int pack = 0; pack < 3; ++pack) {
    // Two packs end at 22 s and 44 s, and the third would end at 66 s. The last wait is cut to
    // 21.5 s so that the checks still fall inside the opening, with room for the two frames that
    // each extra key press adds.
    world->Advance(pack == 2 ? 21.5f : 22.0f);
    EXPECT_FALSE(GameConstants::isPlayerCanInteract) << "pack " << pack;
    EXPECT_TRUE(screen->isOpening());
    EXPECT_EQ(AdRequests(), adsBefore);
    // Pressing open again mid-way changes nothing.
    PressOpen();
  }
  // Carries the time past the end of the third pack, where the lock lifts and the ad is asked for.
  world->Advance(1.0f);
  EXPECT_TRUE(GameConstants::isPlayerCanInteract);
  EXPECT_FALSE(holder->HasItem());
  EXPECT_EQ(CardAnimationController::deckInHand.get(), 0);
  const auto cards = Collection();
  ASSERT_EQ(cards.size(), 18u);
  // Packs open in the order they were put in and give six cards each, so their first cards are at
  // 0, 6 and 12.
  EXPECT_EQ(cards[6]->cardType, CardType::Rare);
  EXPECT_EQ(cards[12]->cardType, CardType::Epic);
  // Closing the screen asks for one interstitial.
  EXPECT_EQ(AdRequests(), adsBefore + 1);
}

TEST_F(PackOpeningTest, ACatalogueWithoutTheRarityGivesWhatItHasAndStillEnds) {
  // Only the controller's own list is narrowed; the shared catalogue is left whole.
  std::vector<CardRef> commons;
  for (const auto& c : controller->cardDatas)
    if (c->cardType == CardType::Common) commons.push_back(c);
  controller->cardDatas = commons;
  AddPack(ItemType::LegendaryPack);
  PressOpen();
  world->Advance(22.5f);
  EXPECT_TRUE(world->log().ContainsSubstring("No cards available for the type: Legendary"));
  // The legendary first card finds no match and is skipped with a log line. The five commons still
  // come, and the opening ends as usual.
  EXPECT_EQ(CollectionSize(), 5);
  EXPECT_FALSE(holder->HasItem());
  EXPECT_TRUE(GameConstants::isPlayerCanInteract);
  // The skipped card must not leave a null entry behind.
  for (const auto& c : Collection()) EXPECT_NE(c, nullptr);
}

TEST_F(PackOpeningTest, TheCollectionIsKeptInOrderAcrossRuns) {
  const auto dir = engine::testing::MakeTempFolder("pp-cards");
  Load(dir);
  AddPack(ItemType::RarePack);
  PressOpen();
  world->Advance(22.5f);
  std::vector<std::string> ids;
  // Ids are kept as text, so the comparison with the next run rests on the saved identity and its
  // order and not on pointers.
  for (const auto& c : Collection()) ids.push_back(c->id);
  ASSERT_EQ(ids.size(), 6u);

  Load(dir);  // a new run on the same data folder
  std::vector<std::string> again;
  for (const auto& c : Collection()) again.push_back(c->id);
  EXPECT_EQ(again, ids);
  // The records are the catalogue's own, so picking one removes that one.
  const CardRef first = Collection().front();
  EXPECT_EQ(first, CardCatalogue::FindById(ids.front()));
  // The world goes first, so that nothing is using the folder when it is deleted.
  world.reset();
  std::filesystem::remove_all(dir);
}

TEST_F(PackOpeningTest, PacksInTheHolderComeBackCountedOnceAndALeftRevealDoesNotLock) {
  AddPack(ItemType::BasicPack);
  AddPack(ItemType::BasicPack);
  ASSERT_FALSE(GameConstants::isPlayerCanInteract);
  ASSERT_TRUE(world->LoadScene(scenes::kShopScene));
  world->Step(2);
  // The packs come back with the shop: the count is the holder's, not twice it.
  CardHolder* again = world->scene().FindObjectOfType<PlayerInteraction>()->cardHolder.get();
  EXPECT_EQ(again->itemCount(), 2);
  EXPECT_EQ(CardAnimationController::deckInHand.get(), 2);

  // Also when the scene is left half way through the last pack's reveal.
  Load({});
  AddPack(ItemType::BasicPack);
  PressOpen();
  world->Advance(6.0f);
  ASSERT_EQ(CardAnimationController::deckInHand.get(), 0);
  ASSERT_FALSE(GameConstants::isPlayerCanInteract);
  ASSERT_TRUE(world->LoadScene(scenes::kShopScene));
  world->Step(2);
  EXPECT_TRUE(GameConstants::isPlayerCanInteract);
}

}  // namespace game::testing
