#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Create.h"
#include "engine/ui/Find.h"
#include "engine/ui/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cards/CardDataController.h"
#include "game/cards/CardPreview.h"
#include "game/cards/CardUI.h"
#include "game/shop/tables/TableCard.h"
#include "tests/game/cards/CardsFixture.h"
#include "tests/support/Cash.h"

namespace game::testing {

class CollectionTest : public CardsFixture {
 protected:
  void Collect(const std::vector<CardRef>& cards) {
    for (const auto& c : cards) PlayerPrefManager::AddPurchasedCard(c);
  }
  std::vector<CardUI*> Tiles() {
    std::vector<CardUI*> out;
    for (auto& tile : Display().instantiatedCards)
      if (tile && !tile->isDestroyed()) out.push_back(tile->GetComponent<CardUI>());
    return out;
  }
  // Tiles under the grid that are still there after the frame.
  int LiveTilesUnderContent() {
    int n = 0;
    for (engine::Transform* child : Display().contentParent->children())
      if (!child->object().isDestroyed() && child->object().GetComponent<CardUI>()) ++n;
    return n;
  }
  void OpenForViewing() {
    ShopHud::Instance->SetCardCollectionDisplay(true);
    Display().ShowForPreviewOnly();
    world->Step();
  }
  void OpenFor(TableSlot& slot) {
    ShopHud::Instance->SetCardCollectionDisplay(true);
    Display().ShowCardCollection(&slot);
    world->Step();
  }
};

TEST_F(CollectionTest, AnEmptyCollectionShowsAnEmptyScreen) {
  OpenForViewing();
  EXPECT_TRUE(Display().object().activeSelf());
  EXPECT_EQ(Display().tileCount(), 0);
  EXPECT_EQ(LiveTilesUnderContent(), 0);
  EXPECT_FALSE(player->recticle->activeSelf());
}

TEST_F(CollectionTest, ViewingOnlyShowsEveryCardWithoutPickButtons) {
  const CardRef rare = CatalogueCard(CardType::Rare), common = CatalogueCard(CardType::Common);
  Collect({rare, common, rare});
  // The HUD's own control opens it for viewing.
  auto* button = engine::ui::Find<engine::ui::Button>(scene(), "HUD/Gameplay/Cards");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->Press());
  world->Step();
  ASSERT_TRUE(Display().object().activeSelf());
  auto tiles = Tiles();
  ASSERT_EQ(tiles.size(), 3u);
  for (CardUI* tile : tiles) EXPECT_FALSE(tile->cardButton->object().activeSelf());
  EXPECT_EQ(tiles[0]->cardNameText->text, rare->cardName);
  EXPECT_EQ(tiles[0]->priceText->text, "$" + rare->sellPrice.ToShort());
  EXPECT_EQ(tiles[0]->BGImage->texture, tiles[0]->bgSprite[1]);
  EXPECT_EQ(tiles[1]->cardData, common);
  // Closing brings the crosshair back.
  auto* close = engine::ui::Find<engine::ui::Button>(scene(), "HUD/Card Collection/Window/Close");
  ASSERT_NE(close, nullptr);
  close->Press();
  EXPECT_FALSE(Display().object().activeSelf());
  EXPECT_TRUE(player->recticle->activeSelf());
}

TEST_F(CollectionTest, PickingPutsTheCardOnTheSlotRemovesOneEntryAndCloses) {
  const CardRef twice = CatalogueCard(CardType::Epic), other = CatalogueCard(CardType::Common);
  Collect({twice, other, twice});
  TableSlot& slot = Slot(1, 2);
  OpenFor(slot);
  auto tiles = Tiles();
  ASSERT_EQ(tiles.size(), 3u);
  for (CardUI* tile : tiles) EXPECT_TRUE(tile->cardButton->object().activeSelf());
  // The third tile is the second copy of the same card. The hand afterwards is {other, twice}: it
  // is the earlier copy that drops out, because the entries are matched by card and not by tile.
  // The collection still has three entries.
  ASSERT_TRUE(tiles[2]->cardButton->Press());
  world->Step();
  EXPECT_FALSE(Display().object().activeSelf());
  EXPECT_TRUE(player->recticle->activeSelf());
  EXPECT_FALSE(slot.IsAvailable());
  ASSERT_TRUE(slot.tableCard);
  EXPECT_EQ(slot.tableCard->cardData, twice);
  EXPECT_EQ(InHand(), (std::vector<CardRef>{other, twice}));
  EXPECT_EQ(Collection(), (std::vector<CardRef>{twice, other, twice}));

  // Reopened: one tile fewer, none left over from before.
  OpenForViewing();
  // Opened a second time without closing. The tiles must be replaced and not added to, so 2 are
  // expected and not 4.
  OpenForViewing();
  EXPECT_EQ(Display().tileCount(), 2);
  EXPECT_EQ(LiveTilesUnderContent(), 2);
}

TEST_F(CollectionTest, ACardTheSlotRefusesStaysInTheCollection) {
  const CardRef a = CatalogueCard(CardType::Common, 0), b = CatalogueCard(CardType::Common, 1);
  Collect({a, b});
  TableSlot& slot = Slot(2, 1);
  OpenFor(slot);
  ASSERT_TRUE(slot.TryPlace(a));  // taken meanwhile
  // The slot was filled behind the screen's back, so its card is taken out of the collection by
  // hand. What remains is b, which must survive the refused pick; the screen closes all the same.
  PlayerPrefManager::RemovePurchasedCard(a);
  Display().SelectCard(b);
  EXPECT_TRUE(world->log().Contains("Shelf is full"));
  EXPECT_EQ(Collection(), (std::vector<CardRef>{b}));
  EXPECT_EQ(slot.tableCard->cardData, a);
  EXPECT_FALSE(Display().object().activeSelf());
}

TEST_F(CollectionTest, ThePreviewSlidesAndTurnsOnceAfterAPause) {
  auto& canvas = engine::ui::CreateCanvas(scene(), "Preview Test");
  auto& card = engine::ui::CreateImage(canvas.transform(), "Preview Card");
  auto& preview = card.object().AddComponent<CardPreview>();
  preview.priceText = engine::ui::CreateText(card.transform(), "Price", "");
  world->Step();
  engine::Transform& t = card.transform();
  auto roll = [&] { return engine::EulerFromQuat(t.localRotation()).z; };
  preview.ShowCardData(CatalogueCard(CardType::Rare));
  EXPECT_EQ(preview.priceText->text, "$" + CatalogueCard(CardType::Rare)->sellPrice.ToShort());
  world->Advance(2.95f);
  EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);
  world->Advance(0.2f);
  EXPECT_LT(t.localPosition().x, 0.0f);
  world->Advance(1.95f);  // 5.1 s: turned all the way
  EXPECT_NEAR(roll(), 50.0f, 0.5f);
  world->Advance(2.8f);  // 7.9 s: nearly all the way left
  EXPECT_NEAR(t.localPosition().x, -400.0f, 10.0f);
  world->Advance(0.2f);  // then back where it started
  EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);
  EXPECT_NEAR(roll(), 0.0f, 0.01f);
  world->Advance(5.0f);  // once only
  EXPECT_FLOAT_EQ(t.localPosition().x, 0.0f);
}

TEST_F(CollectionTest, ThePreviewFeedSaysWhatIsMissing) {
  // Feed A has cards but no preview, and feed B a preview but no cards. Each lacks one thing, so
  // each message has one possible source.
  auto& withoutPreview = scene().CreateObject("Feed A").AddComponent<CardDataController>();
  withoutPreview.availableCards = CardCatalogue::Cards();
  engine::SceneObject& o = scene().CreateObject("Feed B");
  auto& preview = o.AddComponent<CardPreview>();
  auto& withoutCards = o.AddComponent<CardDataController>();
  withoutCards.cardPreview = preview;
  world->Step();
  EXPECT_TRUE(world->log().Contains("CardPreview component is not assigned."));
  EXPECT_TRUE(world->log().Contains("No available cards in the availableCards array."));
  // Without cards to choose from, the preview is never given one.
  EXPECT_EQ(preview.currentCardData, nullptr);
}

}  // namespace game::testing
