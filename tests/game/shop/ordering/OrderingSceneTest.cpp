/*
 * Plays one order from the shop floor as the player would: stand at the laptop, press F, order two
 * boxes, wait, then pick one up with the same key. The menu helpers come from the ordering fixture
 * and the movement helpers from the player driver, all acting on the same world. The steps build
 * on each other, so their order is fixed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/input/FirstPersonController.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "game/shop/hud/ShopHud.h"
#include "tests/game/shop/PlayerDriver.h"
#include "tests/game/shop/ordering/OrderingFixture.h"
#include "tests/support/Cash.h"

namespace game::testing {
namespace {

class OrderingSceneTest : public OrderingFixture {
 protected:
  void SetUp() override {
    OrderingFixture::SetUp();
    playerObject = scene().Find("Player");
    // Stops here if the scene has no player, since the next lines use the pointer.
    ASSERT_NE(playerObject, nullptr);
    player = playerObject->GetComponent<PlayerInteraction>();
    controller = playerObject->GetComponent<engine::FirstPersonController>();
  }
  // These three need the full qualification: inside the class the bare name would find the member
  // itself and not the free function that takes the world.
  void StandBefore(glm::vec3 target, glm::vec3 from) { game::testing::StandBefore(*world, target, from); }
  void LookAt(glm::vec3 target) { game::testing::LookAt(*world, target); }
  void Press(engine::Key key) { game::testing::Press(*world, key); }

  engine::SceneObject* playerObject = nullptr;
  PlayerInteraction* player = nullptr;
  engine::FirstPersonController* controller = nullptr;
};

TEST_F(OrderingSceneTest, OrderTwoBoxesAtTheLaptopWaitForThemAndPickOneUp) {
  testsupport::SetCash(500);
  const glm::vec3 laptop = orders->transform().position() + glm::vec3(0, 0.15f, 0);
  StandBefore(laptop, laptop + glm::vec3(0, 0, 1.2f));
  Press(engine::Key::F);
  world->Advance(1.0f);
  ASSERT_TRUE(orders->panel->activeInHierarchy());
  EXPECT_FALSE(ShopHud::Instance->gameplayUICanvas->activeSelf());

  Plus(0, 2);
  EXPECT_EQ(Total(), "$48.00");
  const auto before = Boxes();
  PlaceOrder();
  // Two boxes cost 48.00, paid when the order is placed and not on delivery: 500 - 48 = 452.
  EXPECT_EQ(PlayerPrefManager::GetCash(), testsupport::Dollars(452));
  EXPECT_EQ(ShopHud::Instance->playerCashText->text, "452");
  EXPECT_TRUE(scene().Find("HUD/Ordering/Delivery Timer/Time") != nullptr);

  // The laptop cannot be reached while the boxes are on their way.
  Press(engine::Key::F);
  EXPECT_FALSE(orders->panel->activeSelf());

  world->Advance(30.0f);
  const auto boxes = NewBoxes(before);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_TRUE(ShopHud::Instance->gameplayUICanvas->activeSelf());

  Box* box = boxes.front();
  const glm::vec3 at = box->transform().position() + glm::vec3(0, 0.2f, 0);
  StandBefore(at, at + glm::vec3(0, 0, 1.4f));
  Press(engine::Key::F);
  world->Advance(0.6f);
  EXPECT_EQ(player->pickedObject.get(), &box->object());
}

}  // namespace
}  // namespace game::testing
