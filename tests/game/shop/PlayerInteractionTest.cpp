/*
 * Drives the player's looking, tapping and keys in a scene of real shelves and boxes, and checks
 * what is highlighted, picked up, placed, put back or thrown away. SetUp builds a camera, a HUD
 * and a player whose hand hangs under the camera; a test then sets a shelf or box in view, scripts
 * input and advances the world so that frames and timed moves run before the checks. Hold fills
 * the hand without a look, which leaves the view free to aim at a shelf. Tests that loop share one
 * world, so each case clears up after itself.
 */
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Body.h"
#include "engine/physics/BoxShape.h"
#include "engine/render/Outline.h"
#include "game/shop/GameConstants.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "game/shop/hud/ShopHud.h"
#include "tests/game/shop/ShopFixture.h"

namespace game::testing {

// A player at the origin looking down -Z, a HUD of plain objects, and things
// to look at placed along the view.
class PlayerInteractionTest : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    engine::SceneObject& eyes = scene().CreateObject("Main Camera");
    eyes.tag = "MainCamera";
    eyes.AddComponent<engine::Camera>();
    engine::SceneObject& hudObject = scene().CreateObject("HUD");
    hud = &hudObject.AddComponent<ShopHud>();
    auto button = [&](const char* name) {
      engine::SceneObject& o = scene().CreateObject(name, &hudObject.transform());
      o.SetActive(false);
      return engine::Ref<engine::SceneObject>(o);
    };
    hud->PickAndPlace = button("PickAndPlace");
    hud->putBackButton = button("PutBack");
    hud->pickDeckButton = button("PickDeck");
    hud->interactButton = button("Interact");
    hud->throwButton = button("Throw");
    hud->interactButtonText = scene().CreateObject("InteractText").AddComponent<engine::ui::Text>();
    engine::SceneObject& body = scene().CreateObject("Player");
    player = &body.AddComponent<PlayerInteraction>();
    hand = &scene().CreateObject("Hand", &eyes.transform());
    player->playerHand = hand->transform();
    hud->playerInteraction = *player;
    world->Step();
  }

  engine::ScriptedInput& input() { return *engine::Input::Current().scripted(); }

  // A stocked shelf the view can hit, at this distance straight ahead.
  Shelf& ShelfAhead(float distance) {
    Shelf& shelf = MakeShelf(12, 4, {0, 0, -distance});
    engine::SceneObject& o = shelf.object();
    o.tag = "Shelf";
    o.SetLayer("Interactable");
    o.AddComponent<engine::BoxShape>(glm::vec3(0), glm::vec3(2, 1, 0.5f));
    o.AddComponent<engine::Outline>().SetOn(false);
    // Two packs on twelve points leave ten free, so one pack placed makes 3 and one taken back
    // makes 1.
    for (int i = 0; i < 2; ++i) shelf.AddItem(MakeItem(ItemType::BasicPack));
    world->Step();
    return shelf;
  }

  // Puts a box in hand by setting interactedItem directly, so no ray has to find it; callers make
  // the box at y -5, below the view. The 0.6 seconds give the pick-up time to finish.
  void Hold(Box& box) {
    box.object().tag = "Box";
    player->interactedItem = box.object();
    box.Interact();
    world->Advance(0.6f);
  }

  bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }

  ShopHud* hud = nullptr;
  PlayerInteraction* player = nullptr;
  engine::SceneObject* hand = nullptr;
};

TEST_F(PlayerInteractionTest, TheInteractionLockSuspendsLookingAndTappingButNotKeys) {
  Shelf& shelf = ShelfAhead(2);
  world->Step();
  EXPECT_TRUE(player->canInteract);
  EXPECT_TRUE(shelf.GetComponent<engine::Outline>()->isOn());
  EXPECT_TRUE(Shown(hud->pickDeckButton));

  // Hidden by hand so that the check after the lock shows the player does not bring it back.
  hud->pickDeckButton->SetActive(false);
  GameConstants::isPlayerCanInteract = false;
  world->Step();
  EXPECT_FALSE(player->canInteract);
  EXPECT_FALSE(shelf.GetComponent<engine::Outline>()->isOn());
  EXPECT_FALSE(Shown(hud->pickDeckButton));

  // The keys still act: F interacts with what is straight ahead.
  Box& box = MakeBox(ItemType::BasicPack, {0, 0, -1.2f});
  // At 1.2 the box is nearer than the shelf at 2, so the view straight ahead meets it first.
  box.object().SetLayer("Interactable");
  world->Step();
  input().PressKey(engine::Key::F);
  world->Advance(0.6f);
  EXPECT_EQ(player->pickedObject.get(), &box.object());
}

// Looking and the E key have separate limits: the highlight ends somewhere between 2 and 4,
// placing between 4 and 6.
TEST_F(PlayerInteractionTest, ReachDependsOnTheRay) {
  struct Case {
    const char* label;
    float distance;
    bool highlighted;
    bool placedByE;
  };
  const Case cases[] = {
      {"close shelf: seen and reached", 2.0f, true, true},
      {"shelf at 4: out of sight, within reach", 4.0f, false, true},
      {"shelf at 6: beyond both", 6.0f, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Shelf& shelf = ShelfAhead(c.distance);
    Box& box = MakeBox(ItemType::BasicPack, {0, -5, 0});
    Hold(box);
    world->Step();
    EXPECT_EQ(shelf.GetComponent<engine::Outline>()->isOn(), c.highlighted);
    const int before = shelf.itemCount();
    input().PressKey(engine::Key::E);
    world->Advance(0.1f);
    EXPECT_EQ(shelf.itemCount(), before + (c.placedByE ? 1 : 0));
    // Without this the next case would begin with a box already held and the nearer shelf in front
    // of the farther one.
    player->TryDrop();
    scene().Destroy(shelf.object());
    world->Advance(1.2f);
  }
}

// Going from 2 packs to 3 shows that E acted; the box still in hand shows that Q did not.
TEST_F(PlayerInteractionTest, EAndQInOneFramePlaceOnly) {
  Shelf& shelf = ShelfAhead(2);
  Box& box = MakeBox(ItemType::BasicPack, {0, -5, 0});
  Hold(box);
  input().PressKey(engine::Key::E);
  input().PressKey(engine::Key::Q);
  world->Advance(0.1f);
  EXPECT_EQ(shelf.itemCount(), 3);
  EXPECT_EQ(player->pickedObject.get(), &box.object());
}

TEST_F(PlayerInteractionTest, ATapActsOnlyWhenItIsNotASwipe) {
  Box& box = MakeBox(ItemType::BasicPack, {0, -0.2f, -1.5f});
  box.GetComponent<engine::Body>()->SetKinematic(true);  // nothing to land on here
  world->Step(2);
  ASSERT_TRUE(player->canInteract);
  const glm::vec2 centre{640, 360};
  // The drag starts from the very point that is tapped afterwards, so the place cannot explain the
  // different result.
  input().Drag(centre, centre + glm::vec2(25, 0), 0.2f);
  world->Advance(0.4f);
  EXPECT_FALSE(player->pickedObject);
  input().Tap(centre);
  world->Advance(0.1f);
  EXPECT_EQ(player->pickedObject.get(), &box.object());
}

// R with a box in hand takes the shelf's top item back only into a box of
// that kind; a box of another kind, part-empty or empty, takes nothing and
// the screen says why.
TEST_F(PlayerInteractionTest, RPutsBackOnlyIntoABoxOfTheShelfsKind) {
  engine::SceneObject& noticeObject = scene().CreateObject("Notice");
  hud->noticePanel = noticeObject;
  hud->noticeText = noticeObject.AddComponent<engine::ui::Text>();
  const struct {
    ItemType box;
    int leftInBox;
    bool takes;
  } cases[] = {
      {ItemType::RarePack, 9, false}, {ItemType::RarePack, 0, false}, {ItemType::BasicPack, 9, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << ItemDisplayName(c.box) << " " << c.leftInBox);
    // Left uncleared, the refusal from the second case would fail the third, which expects no
    // text.
    hud->noticeText->text.clear();
    Shelf& shelf = ShelfAhead(2);
    // Twelve packs come in a new box: 9 left means three are destroyed, and 0 leaves an empty box
    // that still has its kind.
    Box& box = MakeBox(c.box, {0, -5, 0});
    while (box.itemCount() > c.leftInBox) scene().Destroy(box.GetItem()->object());
    Hold(box);
    input().PressKey(engine::Key::R);
    world->Advance(0.6f);
    EXPECT_EQ(shelf.itemCount(), c.takes ? 1 : 2);
    EXPECT_EQ(box.itemCount(), c.leftInBox + (c.takes ? 1 : 0));
    for (auto& slot : box.itemSlots) {
      if (Item* item = ItemInSlot(slot)) {
        EXPECT_EQ(item->type, c.box);
      }
    }
    EXPECT_EQ(hud->noticeText->text,
              c.takes ? "" : "This box holds " + ItemDisplayName(c.box) + ": Basic Pack stays on its shelf.");
    // Clears the hand directly, since the box is destroyed next and the following case needs an
    // empty hand.
    player->pickedObject.reset();
    scene().Destroy(box.object());
    scene().Destroy(shelf.object());
    world->Advance(1.2f);
  }
}

// Q throws a box away only once it is empty, like the on-screen button; stock
// is never thrown away with it.
TEST_F(PlayerInteractionTest, QThrowsAwayOnlyAnEmptyBox) {
  // 8 placed leaves four packs in the box, so Q must refuse; 12 leaves none, so the box goes.
  for (int onShelf : {8, 12}) {
    SCOPED_TRACE(onShelf);
    Shelf& shelf = ShelfAhead(2);
    Box& box = MakeBox(ItemType::BasicPack, {0, -5, 0});
    Hold(box);
    for (int i = 0; i < onShelf; ++i) {
      // The shelf holds ten more; make room for the last two.
      if (shelf.IsFull()) scene().Destroy(shelf.RemoveItem()->object());
      shelf.TryPlace(&box);
    }
    // A Ref turns false once its object is destroyed, so these show later whether a leftover pack
    // went with the box.
    std::vector<engine::Ref<Item>> left;
    for (auto& slot : box.itemSlots)
      if (Item* item = ItemInSlot(slot)) left.emplace_back(item);
    engine::Ref<engine::SceneObject> boxRef = box.object();
    input().PressKey(engine::Key::Q);
    world->Advance(1.5f);
    const bool empty = left.empty();
    EXPECT_EQ(static_cast<bool>(player->pickedObject), !empty);
    EXPECT_EQ(static_cast<bool>(boxRef), !empty);
    for (auto& item : left) EXPECT_TRUE(item);
    // Only a box that was kept may be touched here: the empty one is destroyed by now, and box
    // would refer to a dead object.
    if (!empty) {
      EXPECT_EQ(box.itemCount(), 12 - onShelf);
      player->pickedObject.reset();
      scene().Destroy(box.object());
    }
    scene().Destroy(shelf.object());
    world->Step();
  }
}

}  // namespace game::testing
