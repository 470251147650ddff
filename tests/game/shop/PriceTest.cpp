/*
 * Checks prices as the price panel sets them, reading back the items and the shelf labels. A
 * shelf's tag opens the panel, the slider picks a price between the cost and 1.3 times it, and
 * hiding the panel is what gives that price to the items; a test therefore has to Open, Slide and
 * Close before it reads item prices. A price belongs to the kind, reaching other shelves and later
 * stock, while a trading card is priced alone. The panel starts from the cost at each opening, not
 * from the last price.
 */
#include "engine/ui/Slider.h"
#include "game/shop/floor/ItemInfoManager.h"
#include "game/shop/hud/ShopHud.h"
#include "tests/game/shop/ShopFixture.h"
#include "tests/support/Cash.h"

namespace game::testing {

class PriceTest : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    engine::SceneObject& hudObject = scene().CreateObject("HUD");
    hud = &hudObject.AddComponent<ShopHud>();
    engine::SceneObject& panel = scene().CreateObject("PricePanel");
    panel.SetActive(false);
    manager = &panel.AddComponent<ItemInfoManager>();
    auto text = [&](const char* name) {
      return &scene().CreateObject(name).AddComponent<engine::ui::Text>();
    };
    manager->marketPriceText = text("Market");
    manager->costPriceText = text("Cost");
    manager->profitText = text("Profit");
    manager->sellPriceText = text("Sell");
    manager->sellPriceSlider = scene().CreateObject("Slider").AddComponent<engine::ui::Slider>();
    hud->itemInfoManager = *manager;
    world->Step();
  }

  Shelf& StockedShelf(ItemType type, int count, glm::vec3 at = glm::vec3(0)) {
    Shelf& shelf = MakeShelf(12, 4, at);
    for (int i = 0; i < count; ++i) shelf.AddItem(MakeItem(type));
    return shelf;
  }

  void Open(Shelf& shelf) {
    shelf.priceTag->Interact();
    world->Step();
  }
  void Close() {
    // Hides the panel without a button; this applies the slider's value even when nobody moved it,
    // so a plain Open and Close sets the price back to the cost.
    manager->object().SetActive(false);
    world->Step();
  }

  ShopHud* hud = nullptr;
  ItemInfoManager* manager = nullptr;
};

TEST_F(PriceTest, TheSliderSetsThePriceOfTheWholeKindWhenThePanelCloses) {
  Shelf& first = StockedShelf(ItemType::BasicPack, 3);
  Shelf& second = StockedShelf(ItemType::BasicPack, 2, {3, 0, 0});
  Shelf& other = StockedShelf(ItemType::RarePack, 2, {6, 0, 0});
  Open(first);
  ASSERT_TRUE(manager->object().activeSelf());
  // A cost of $2.00 gives a market price of 1.2 times that, $2.40, and a slider top of 1.3 times,
  // $2.60.
  EXPECT_EQ(manager->costPriceText->text, "Cost Price: $2.00");
  EXPECT_EQ(manager->marketPriceText->text, "Market Price: $2.40");
  EXPECT_FLOAT_EQ(manager->sellPriceSlider->minValue(), 2.00f);
  EXPECT_FLOAT_EQ(manager->sellPriceSlider->maxValue(), 2.60f);

  manager->sellPriceSlider->Slide(2.50f);
  // The texts follow the slide without a step in between: 2.50 less the cost of 2.00 is 0.50.
  EXPECT_EQ(manager->profitText->text, "Profit: $0.50");
  EXPECT_EQ(manager->sellPriceText->text, "Sell Price: $2.50");
  Close();

  for (Shelf* s : {&first, &second})
    for (auto& item : s->itemStack) EXPECT_EQ(item->sellPrice, testsupport::Dollars(2.50f));
  for (auto& item : other.itemStack) EXPECT_EQ(item->sellPrice, testsupport::Dollars(5.00f));
  // Every repriced shelf shows the new price at once; the other kind keeps its own.
  EXPECT_EQ(Label(first), "Price: $2.50");
  EXPECT_EQ(Label(second), "Price: $2.50");
  EXPECT_EQ(Label(other), "Price: $5.00");
  EXPECT_TRUE(world->log().Contains("Updated sell prices for all BasicPack items in all shelves."));
}

// What the slider lands on is a whole cent, and that cent is what the label
// shows and what every item of the kind then costs.
TEST_F(PriceTest, ThePriceSliderStepsByWholeCents) {
  // Amounts are in cents, except slid. With a cost of 500, a slide to 6.0218 is 602.18 cents and
  // rounds to 602, 6.026 rounds up to 603, and the top is 1.3 times 500, or 650.
  struct Case {
    int64_t costCents;
    float slid;
    int64_t sellCents;
    int64_t topCents;
  } const cases[] = {
      {500, 6.0218f, 602, 650},  // between cents: the cent it shows
      {500, 6.026f, 603, 650},  {200, 2.5f, 250, 260}, {200, 9.0f, 260, 260},  // past the top: the top
      {237, 3.081f, 308, 308},  // 1.3 x 2.37 is 3.081: the top is the cent below
      {237, 2.0f, 237, 308},    // below the cost: the cost
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slid);
    Shelf& shelf = StockedShelf(ItemType::RarePack, 2, {static_cast<float>(c.costCents), 0, 0});
    // Replaces the kind's usual cost before the panel opens, since the slider range checked below
    // follows from it.
    for (auto& item : shelf.itemStack) item->costPrice = Money::Cents(c.costCents);
    Open(shelf);
    EXPECT_FLOAT_EQ(manager->sellPriceSlider->maxValue(), Money::Cents(c.topCents).DollarsFloat());
    manager->sellPriceSlider->Slide(c.slid);
    const Money sell = Money::Cents(c.sellCents);
    EXPECT_FLOAT_EQ(manager->sellPriceSlider->value(), sell.DollarsFloat());
    EXPECT_EQ(manager->sellPriceText->text, "Sell Price: $" + sell.ToF2());
    EXPECT_EQ(manager->profitText->text, "Profit: $" + (sell - Money::Cents(c.costCents)).ToF2());
    Close();
    for (auto& item : shelf.itemStack) EXPECT_EQ(item->sellPrice, sell);
    EXPECT_EQ(Label(shelf), "Price: $" + sell.ToF2());
  }
}

TEST_F(PriceTest, NewStockOfAPricedKindSellsAtThatPrice) {
  Shelf& first = StockedShelf(ItemType::BasicPack, 1);
  Open(first);
  manager->sellPriceSlider->Slide(2.40f);
  Close();
  // Onto the priced shelf and onto an empty one: the kind's price, not the cost.
  Item& more = MakeItem(ItemType::BasicPack);
  first.AddItem(more);
  Shelf& empty = MakeShelf(12, 4, {3, 0, 0});
  Item& elsewhere = MakeItem(ItemType::BasicPack);
  empty.AddItem(elsewhere);
  // Its kind is not priced in this test, so it shows that the basic price does not spill over: it
  // keeps 5.00.
  Item& rare = MakeItem(ItemType::RarePack);
  MakeShelf(12, 4, {6, 0, 0}).AddItem(rare);
  EXPECT_EQ(more.sellPrice, testsupport::Dollars(2.40f));
  EXPECT_EQ(elsewhere.sellPrice, testsupport::Dollars(2.40f));
  EXPECT_EQ(Label(empty), "Price: $2.40");
  EXPECT_EQ(rare.sellPrice, testsupport::Dollars(5.00f));
}

TEST_F(PriceTest, ThePanelOpensAtTheCostWhateverKindItShowedBefore) {
  Shelf& rare = StockedShelf(ItemType::RarePack, 2);
  Shelf& basic = StockedShelf(ItemType::BasicPack, 2, {3, 0, 0});
  Open(rare);
  // Inside the rare range of 5.00 to 6.50 and above the whole basic one, so a range or value left
  // over would show in the checks below.
  manager->sellPriceSlider->Slide(6.00f);
  Close();
  Open(basic);
  EXPECT_FLOAT_EQ(manager->sellPriceSlider->minValue(), 2.00f);
  EXPECT_FLOAT_EQ(manager->sellPriceSlider->maxValue(), 2.60f);
  EXPECT_FLOAT_EQ(manager->sellPriceSlider->value(), 2.00f);
  EXPECT_EQ(manager->sellPriceText->text, "Sell Price: $2.00");
  EXPECT_EQ(manager->profitText->text, "Profit: $0.00");
  Close();
  // Closed without a slide, the basic packs take the cost the panel opened at; the rare ones keep
  // 6.00.
  for (auto& item : basic.itemStack) EXPECT_EQ(item->sellPrice, testsupport::Dollars(2.00f));
  for (auto& item : rare.itemStack) EXPECT_EQ(item->sellPrice, testsupport::Dollars(6.00f));
}

TEST_F(PriceTest, ReopeningStartsFromTheCostAgain) {
  Shelf& shelf = StockedShelf(ItemType::BasicPack, 2);
  Open(shelf);
  manager->sellPriceSlider->Slide(2.40f);
  Close();
  Open(shelf);
  EXPECT_FLOAT_EQ(manager->sellPriceSlider->value(), 2.00f);
  EXPECT_EQ(manager->profitText->text, "Profit: $0.00");
  Close();
  for (auto& item : shelf.itemStack) EXPECT_EQ(item->sellPrice, testsupport::Dollars(2.00f));
}

TEST_F(PriceTest, ATableCardIsPricedAlone) {
  Shelf& shelf = MakeShelf(1, 0);
  Item& card = MakeItem(ItemType::BasicPack);
  // Same type as the pack on the rack, so the card is set apart by this flag and not by its kind.
  card.isTradingCard = true;
  card.costPrice = testsupport::Dollars(4.0f);
  card.marketPrice = testsupport::Dollars(5.0f);
  shelf.AddItem(card);
  Shelf& rack = StockedShelf(ItemType::BasicPack, 1, {3, 0, 0});
  Open(shelf);
  // Below the top of 5.20, 1.3 times the cost of 4.00, so it is not cut back.
  manager->sellPriceSlider->Slide(5.0f);
  Close();
  EXPECT_EQ(card.sellPrice, testsupport::Dollars(5.0f));
  EXPECT_EQ(rack.itemStack[0]->sellPrice, testsupport::Dollars(2.0f));
}

TEST_F(PriceTest, AnEmptyShelfOpensNoPanel) {
  Shelf& shelf = MakeShelf(4, 2);
  shelf.AddItem(MakeItem(ItemType::BasicPack));
  // Adding and removing a pack leaves the tag with a remembered kind, so the panel must stay shut
  // because the shelf is empty, not because no kind is known.
  shelf.RemoveItem();
  Open(shelf);
  EXPECT_FALSE(manager->object().activeSelf());
}

}  // namespace game::testing
