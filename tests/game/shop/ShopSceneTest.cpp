/*
 * Plays the shop scene through scripted keys and axis pushes and checks what the stock, the HUD,
 * the pointer and the player's position do in answer. Each test starts from a fresh world and
 * follows one pattern: place the player, give input, step or advance the world so the input takes
 * effect, then read the scene. Several tests stock the same shelf, where the twelfth pack fills it
 * and brings up a full-screen ad; that ad has to be closed before further keys count. Input goes
 * through the current input object, so a push must run out before the next check relies on
 * standing still.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Layers.h"
#include "engine/input/FirstPersonController.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/services/Ads.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/shop/floor/Box.h"
#include "game/shop/floor/Item.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "game/shop/floor/PriceTag.h"
#include "game/shop/floor/Shelf.h"
#include "game/shop/ordering/ShopManager.h"
#include "scenes/SceneRegistry.h"
#include "scenes/shop/ShopScene.h"
#include "scenes/shop/StockTemplates.h"
#include "tests/game/shop/PlayerDriver.h"
#include "tests/support/Cash.h"
#include "tests/support/TestWorld.h"

namespace game::testing {

using engine::testing::TestWorld;

class ShopSceneTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so the tests use playerObject
  // without checking it again.
  void SetUp() override {
    world = StartShop();
    playerObject = world->scene().Find("Player");
    ASSERT_NE(playerObject, nullptr);
    player = playerObject->GetComponent<PlayerInteraction>();
    controller = playerObject->GetComponent<engine::FirstPersonController>();
  }

  // The qualified names are needed: inside the class an unqualified call would find these members
  // and not the free functions that take the world.
  void StandBefore(glm::vec3 target, glm::vec3 from) { game::testing::StandBefore(*world, target, from); }
  void LookAt(glm::vec3 target) { game::testing::LookAt(*world, target); }
  void Press(engine::Key key) { game::testing::Press(*world, key); }

  std::unique_ptr<TestWorld> world;
  // These three point into the scene that world owns, so they hold only while that scene stays
  // loaded.
  engine::SceneObject* playerObject = nullptr;
  PlayerInteraction* player = nullptr;
  engine::FirstPersonController* controller = nullptr;
};

TEST_F(ShopSceneTest, StockAShelfPriceItAndThrowTheBoxAway) {
  Box* box = PickUpBox(*world, ItemType::BasicPack);
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(player->pickedObject.get(), &box->object());

  engine::SceneObject* shelfObject = world->scene().Find("Rack 1/Shelf 2");
  ASSERT_NE(shelfObject, nullptr);
  Shelf* shelf = shelfObject->GetComponent<Shelf>();
  const glm::vec3 shelfAt = shelfObject->transform().position() + glm::vec3(0, 0.2f, 0);
  StandBefore(shelfAt, shelfAt + glm::vec3(0, 0, 1.6f));
  // Eleven of the box's twelve packs, which leaves one in it for the refused throw below.
  for (int i = 0; i < 11; ++i) Press(engine::Key::E);
  // Q with stock left throws nothing away, and the screen says why.
  Press(engine::Key::Q);
  EXPECT_EQ(player->pickedObject.get(), &box->object());
  auto* notice = engine::ui::Find<engine::ui::Text>(world->scene(), "HUD/Gameplay/Notice/Text");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->text, "The box still holds stock: place it on a shelf first.");
  // The twelfth pack: 11 + 1 fills the shelf and empties the box, which is what later lets Q throw
  // it.
  Press(engine::Key::E);
  world->Advance(0.6f);
  EXPECT_EQ(shelf->itemCount(), 12);
  EXPECT_FALSE(box->HasItem());
  EXPECT_EQ(shelf->priceTagText->text, "Price: $2.00");
  EXPECT_TRUE(world->scene().Find("HUD/Gameplay/Throw") != nullptr);
  // This has to come before the F below, since the action keys are held while an ad is up.
  CloseFullScreenAd(*world);  // the full shelf's

  // The tag opens the price panel.
  LookAt(shelf->priceTag->transform().position());
  Press(engine::Key::F);
  auto* slider = engine::ui::Find<engine::ui::Slider>(world->scene(), "HUD/PricePanel/Window/Sell");
  ASSERT_NE(slider, nullptr);
  slider->Slide(2.5f);
  auto* done = engine::ui::Find<engine::ui::Button>(world->scene(), "HUD/PricePanel/Window/Done");
  ASSERT_NE(done, nullptr);
  done->Press();
  world->Step(2);
  EXPECT_EQ(shelf->priceTagText->text, "Price: $2.50");
  // The new price must reach the packs already on the shelf, not just the text of the tag.
  for (auto& item : shelf->itemStack) EXPECT_EQ(item->sellPrice, testsupport::Dollars(2.5f));

  // The throw destroys the box a while after Q: it is still there at about 0.5 s and gone by 1.1
  // s. The Ref turns false when that happens, whereas the raw box pointer would dangle, so box
  // must not be used from here on.
  engine::Ref<engine::SceneObject> boxRef = box->object();
  Press(engine::Key::Q);
  EXPECT_FALSE(player->pickedObject);
  world->Advance(0.5f);
  EXPECT_TRUE(boxRef);
  world->Advance(0.6f);
  EXPECT_FALSE(boxRef);
}

TEST_F(ShopSceneTest, WalkingForwardMovesThePlayerIntoTheShop) {
  const glm::vec3 start = playerObject->transform().position();
  // Full forward push for one second. The player starts out facing -z, so walking in makes z
  // smaller.
  engine::Input::Current().scripted()->SetAxis("Vertical", 1.0f, 1.0f);
  world->Advance(1.0f);
  EXPECT_LT(playerObject->transform().position().z, start.z - 1.0f);
}

TEST_F(ShopSceneTest, ThePointerIsCapturedWhilePlayingAndFreedForPanelsPauseAndTab) {
  // Asks the input afresh at each call, so every check sees the state after the latest step.
  auto captured = [] { return engine::Input::Current().isPointerCaptured(); };
  world->Step(2);
  EXPECT_TRUE(captured());

  // Tab is held for 0.5 s: the check at 0.2 s falls within the hold, the one at 0.8 s after it.
  engine::Input::Current().scripted()->PressKey(engine::Key::Tab, 0.5f);
  world->Advance(0.2f);
  EXPECT_FALSE(captured()) << "Tab held";
  world->Advance(0.6f);
  EXPECT_TRUE(captured()) << "Tab let go";

  // The panel starts inactive, where a plain Find would not reach it. Switching it on directly
  // shows that the pointer follows the panel being up, whichever way it was opened.
  engine::SceneObject* price = world->scene().FindIncludingInactive("HUD/PricePanel");
  ASSERT_NE(price, nullptr);
  price->SetActive(true);
  world->Step(2);
  EXPECT_FALSE(captured()) << "price panel up";
  price->SetActive(false);
  world->Step(2);
  EXPECT_TRUE(captured());

  Press(engine::Key::Escape);
  EXPECT_FALSE(captured()) << "paused";
  Press(engine::Key::Escape);
  EXPECT_TRUE(captured()) << "resumed";
}

// Out through the door and on: the kerb and the pavement's ends stop the
// player, who never leaves the lot or falls off it.
TEST_F(ShopSceneTest, ThePlayerCannotWalkOffTheLot) {
  // A growing yaw turns the player from -z towards -x, so 90 walks left, -90 right and 180 out to
  // the street. The last case heads mostly along -z with a slight lean to the left, beside the
  // building.
  const struct {
    const char* way;
    glm::vec3 from;
    float yaw;  // 0 looks along -z
  } cases[] = {{"out of the door and across the street", {0, 0, 5}, 180},
               {"along the pavement to the left", {-12, 0, 9.5f}, 90},
               {"along the pavement to the right", {12, 0, 9.5f}, -90},
               {"round the shop's side", {-15, 0, 9}, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    // All cases share one world, so position and look are both set anew, with the feet slightly
    // above the ground.
    controller->transform().SetPosition(c.from + glm::vec3(0, 0.05f, 0));
    controller->SetLook(c.yaw, 0);
    world->Step(2);
    engine::Input::Current().scripted()->SetAxis("Vertical", 1.0f, 12.0f);
    // Half a second longer than the push, so no walking is left over when the next case moves the
    // player.
    world->Advance(12.5f);
    const glm::vec3 at = playerObject->transform().position();
    EXPECT_GT(at.y, -0.2f) << "fell off";
    EXPECT_LT(at.z, 12.0f);
    EXPECT_GT(at.x, -20.0f);
    EXPECT_LT(at.x, 20.0f);
    // The side limit counts only behind z = 7: ending at x = -14, z = 9 on the pavement passes,
    // while x = -14, z = 5 means the player got round the shop's side.
    EXPECT_TRUE(at.z < 7.0f ? std::abs(at.x) < 10.0f : true) << "behind the frontage";
  }
}

// While the price panel or the laptop's order screen is up, the walking and
// action keys act on the panel only, and Escape closes it without pausing.
TEST_F(ShopSceneTest, APanelThatIsUpHoldsTheKeysAndEscapeClosesIt) {
  const struct {
    const char* panel;
    const char* opener;  // what the player looks at and presses F on
  } cases[] = {{"HUD/PricePanel", "Rack 1/Shelf 2/Price Tag"}, {"HUD/Ordering/Order Menu", "Laptop"}};
  Box* box = PickUpBox(*world, ItemType::BasicPack);
  ASSERT_NE(box, nullptr);
  engine::SceneObject* shelfObject = world->scene().Find("Rack 1/Shelf 2");
  const glm::vec3 shelfAt = shelfObject->transform().position() + glm::vec3(0, 0.2f, 0);
  StandBefore(shelfAt, shelfAt + glm::vec3(0, 0, 1.6f));
  // All twelve packs go on the shelf, as Q refuses to throw a box with stock in it. The last one
  // brings the ad, which is closed before Q, and the wait outlasts the thrown box, leaving the
  // hands empty for both cases.
  for (int i = 0; i < 12; ++i) Press(engine::Key::E);
  CloseFullScreenAd(*world);
  Press(engine::Key::Q);
  world->Advance(1.2f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panel);
    engine::SceneObject* opener = world->scene().Find(c.opener);
    ASSERT_NE(opener, nullptr);
    const glm::vec3 at = opener->transform().position();
    StandBefore(at, at + glm::vec3(0, 0, 1.4f));
    // The laptop is viewed from higher and nearer than the tag; this second call replaces the
    // position set just above.
    if (std::string(c.opener) == "Laptop") StandBefore(at, at + glm::vec3(0, 0.6f, 1.2f));
    Press(engine::Key::F);
    world->Advance(0.6f);
    ASSERT_NE(world->scene().Find(c.panel), nullptr) << "did not open";
    // Taken once the panel is up and used twice: the player must stay within 0.05 of it while the
    // panel holds the keys, and get more than 0.3 away after Escape.
    const glm::vec3 before = playerObject->transform().position();
    engine::Input::Current().scripted()->SetAxis("Vertical", 1.0f, 1.0f);
    // Outlasts the one-second push, so none of it remains to move the player once the panel
    // closes.
    world->Advance(1.2f);
    EXPECT_LT(glm::distance(playerObject->transform().position(), before), 0.05f) << "walked away";
    Press(engine::Key::Escape);
    world->Advance(0.6f);
    // Find passes over inactive objects, so null means the panel is closed, not that it was
    // removed.
    EXPECT_EQ(world->scene().Find(c.panel), nullptr) << "still up";
    EXPECT_EQ(world->scene().Find("HUD/PauseMenu"), nullptr) << "paused instead";
    // Free again: the walk works.
    engine::Input::Current().scripted()->SetAxis("Vertical", 1.0f, 0.5f);
    world->Advance(0.6f);
    EXPECT_GT(glm::distance(playerObject->transform().position(), before), 0.3f) << "cannot walk after";
  }
}

// A shelf filled up brings a full-screen ad: behind it the player neither
// walks nor places, drops or opens the shop, until the ad is closed.
TEST_F(ShopSceneTest, AFullScreenAdHoldsTheWalkAndTheActionKeys) {
  engine::SceneObject* shelfObject = world->scene().Find("Rack 1/Shelf 2");
  ASSERT_NE(shelfObject, nullptr);
  Shelf* shelf = shelfObject->GetComponent<Shelf>();
  // Six packs are put on the shelf directly, so six from the box fill it and six stay in hand.
  // With stock still held, E at the full shelf has something to place and logs a refusal, which
  // the checks below listen for.
  for (int i = 0; i < 6; ++i) {
    engine::SceneObject& o = world->scene().Spawn(scenes::shop::ItemTemplate(ItemType::BasicPack), {0, 5, 0});
    world->Step();
    shelf->AddItem(*o.GetComponent<Item>());
  }
  Box* box = PickUpBox(*world, ItemType::BasicPack);
  ASSERT_NE(box, nullptr);
  const glm::vec3 shelfAt = shelfObject->transform().position() + glm::vec3(0, 0.2f, 0);
  StandBefore(shelfAt, shelfAt + glm::vec3(0, 0, 1.6f));
  auto& ads = world->runtime().Get<engine::AdsFacility>();
  for (int i = 0; i < 6; ++i) Press(engine::Key::E);
  ASSERT_TRUE(shelf->IsFull());
  ASSERT_NE(ads.shownAd(), nullptr) << "no interstitial for the full shelf";

  // Counts start from here, so any "Shelf is full" found later comes from the presses below.
  world->log().Clear();
  const glm::vec3 before = playerObject->transform().position();
  for (int i = 0; i < 3; ++i) Press(engine::Key::E);
  Press(engine::Key::Q);
  Press(engine::Key::O);
  // Backwards, away from the shelf, so that only the ad can be what keeps the player in place.
  engine::Input::Current().scripted()->SetAxis("Vertical", -1.0f, 0.5f);
  world->Advance(0.6f);
  EXPECT_FALSE(world->log().Contains("Shelf is full"));
  EXPECT_EQ(player->pickedObject.get(), &box->object());
  EXPECT_FALSE(ShopManager::isShopOpen);
  EXPECT_LT(glm::distance(playerObject->transform().position(), before), 0.05f) << "walked behind the ad";

  ASSERT_TRUE(ads.CloseShownAd());
  world->Step(2);
  Press(engine::Key::E);
  // Exactly one: the same key works again, and the three presses made behind the ad were dropped,
  // not saved up for later.
  EXPECT_EQ(world->log().Count("Shelf is full"), 1);
  engine::Input::Current().scripted()->SetAxis("Vertical", -1.0f, 0.5f);
  world->Advance(0.6f);
  EXPECT_GT(glm::distance(playerObject->transform().position(), before), 0.3f);
}

// Every part of a held box is on the examine layer; an item placed on a shelf
// is a world object again, every part of it.
TEST_F(ShopSceneTest, TheHeldBoxIsOnTheExamineLayerWholeAndAPlacedItemLeavesIt) {
  const int examine = engine::Layers::NameToLayer("Examine");
  // A std::function because the lambda calls itself by name, which it captures by reference. It
  // collects an object and everything beneath it, parents first.
  std::function<void(engine::SceneObject&, std::vector<engine::SceneObject*>&)> tree =
      [&](engine::SceneObject& o, std::vector<engine::SceneObject*>& out) {
        out.push_back(&o);
        for (engine::Transform* c : o.transform().children()) tree(c->object(), out);
      };
  Box* box = PickUpBox(*world, ItemType::BasicPack);
  ASSERT_NE(box, nullptr);
  // The pack that E will place next, fetched while it is still in the box; the parent check after
  // the key press confirms it was this one.
  Item* first = box->GetItem();
  ASSERT_NE(first, nullptr);
  std::vector<engine::SceneObject*> parts;
  tree(box->object(), parts);
  // Guards the loop below, which would prove little if the walk found only a few objects.
  ASSERT_GT(parts.size(), 20u);
  for (engine::SceneObject* o : parts) EXPECT_EQ(o->layer(), examine) << o->name;

  std::vector<engine::SceneObject*> itemParts;
  tree(first->object(), itemParts);
  engine::SceneObject* shelfObject = world->scene().Find("Rack 1/Shelf 2");
  const glm::vec3 shelfAt = shelfObject->transform().position() + glm::vec3(0, 0.2f, 0);
  StandBefore(shelfAt, shelfAt + glm::vec3(0, 0, 1.6f));
  Press(engine::Key::E);
  // The pack hangs two levels below the shelf, under one of the shelf's own children.
  ASSERT_EQ(first->transform().parent()->parent(), &shelfObject->transform());
  for (engine::SceneObject* o : itemParts) EXPECT_NE(o->layer(), examine) << o->name;
  // What is still in the hand stays there.
  EXPECT_EQ(box->GetItem()->object().layer(), examine);
}

// The key hint stays on an action button whatever its text becomes.
TEST_F(ShopSceneTest, ActionButtonsKeepTheirKeyHintsInEveryState) {
  // The last argument lets Find reach buttons that are not showing, such as Exit while the player
  // stands. A missing hint comes back as "(none)", so it fails as a readable mismatch and not as a
  // null access.
  auto hint = [&](const char* button) {
    auto* text = engine::ui::Find<engine::ui::Text>(world->scene(),
                                                    std::string("HUD/Gameplay/") + button + "/Key", true);
    return text ? text->text : std::string("(none)");
  };
  Box* box = PickUpBox(*world, ItemType::BasicPack);
  ASSERT_NE(box, nullptr);
  engine::SceneObject* shelfObject = world->scene().Find("Rack 1/Shelf 2");
  const glm::vec3 shelfAt = shelfObject->transform().position() + glm::vec3(0, 0.2f, 0);
  StandBefore(shelfAt, shelfAt + glm::vec3(0, 0, 1.6f));
  auto* label = engine::ui::Find<engine::ui::Text>(world->scene(), "HUD/Gameplay/PickAndPlace/Text");
  ASSERT_NE(label, nullptr);
  // Box in hand and facing a shelf, the button reads Place; its key hint is a separate text and
  // must be unaffected.
  EXPECT_EQ(label->text, "Place");
  EXPECT_EQ(hint("PickAndPlace"), "[E]");
  // PutBack and PickDeck share R.
  const std::pair<const char*, const char*> hints[] = {
      {"PutBack", "[R]"}, {"PickDeck", "[R]"}, {"Interact", "[F]"}, {"OpenDeck", "[Z]"}, {"PlaceCard", "[P]"},
      {"Throw", "[Q]"},   {"Exit", "[Esc]"},   {"Run", "[Shift]"},  {"Jump", "[Space]"}};
  for (auto [button, key] : hints) EXPECT_EQ(hint(button), key) << button;
}

}  // namespace game::testing
