/*
 * Checks the shop's open sign: the door and the O key both switch a static open flag and turn a
 * plate, and presses made during the turn are dropped. The fixture adds the shop manager and a way
 * to measure the plate's angle, where yaw 0 stands for open and 180 for closed. Time has to be
 * advanced between presses, because the flag changes at once but the plate needs about half a
 * second.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/TouchControls.h"
#include "engine/services/Analytics.h"
#include "game/shop/ordering/ShopManager.h"
#include "tests/game/shop/ordering/OrderingFixture.h"

namespace game::testing {
namespace {

class ShopManagerTest : public OrderingFixture {
 protected:
  void SetUp() override {
    OrderingFixture::SetUp();
    shop = ShopManager::Instance;
    ASSERT_NE(shop, nullptr);
  }
  std::string AnalyticsFile() {
    world->Step();  // written at the end of the frame
    std::ifstream in(engine::AnalyticsFacility::DefaultFile());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The angle between two rotations is twice the arc cosine of their quaternions' dot product. The
  // absolute value is there because q and -q are the same rotation, and the cap at 1 keeps
  // rounding from giving acos a value outside its range. Yaw 0 against 180 has a dot product of 0,
  // so 2 * 90 = 180 degrees.
  float PlateAngleTo(float yaw) const {
    const glm::quat want = engine::QuatFromEuler({0, yaw, 0});
    const glm::quat have = shop->plateObject->transform().localRotation();
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(want, have)))));
  }
  void PressO() {
    engine::Input::Current().scripted()->PressKey(engine::Key::O);
    world->Step(2);
  }
  ShopManager* shop = nullptr;
};

TEST_F(ShopManagerTest, TheFirstLoadOfARunStartsClosedWithThePlateTurnedAway) {
  EXPECT_FALSE(ShopManager::isShopOpen);
  EXPECT_LT(PlateAngleTo(180), 0.5f);
  EXPECT_EQ(scene().FindWithTag("Door"), &shop->object());
}

TEST_F(ShopManagerTest, ASecondDoorPressWhileThePlateTurnsIsIgnored) {
  // Drops the sounds counted so far, so the single "pong" below belongs to the accepted press.
  cues->Clear();
  shop->Interact();
  EXPECT_TRUE(ShopManager::isShopOpen);
  EXPECT_TRUE(shop->isAnimating);
  world->Advance(0.3f);
  shop->Interact();
  EXPECT_TRUE(ShopManager::isShopOpen);
  EXPECT_EQ(cues->Count(engine::AudioChannel::OneShot, "pong"), 1);
  // 0.3 + 0.25 seconds in total: the turn is still running at the first mark and over at the
  // second.
  world->Advance(0.25f);
  EXPECT_FALSE(shop->isAnimating);
  EXPECT_LT(PlateAngleTo(0), 0.5f);
  EXPECT_NE(AnalyticsFile().find("\"OpenShop\""), std::string::npos);

  // Once it has turned, the door closes the shop again.
  shop->Interact();
  EXPECT_FALSE(ShopManager::isShopOpen);
  world->Advance(0.55f);
  EXPECT_LT(PlateAngleTo(180), 0.5f);
}

TEST_F(ShopManagerTest, TheOKeyTogglesLikeTheDoorAndRespectsTheTurn) {
  PressO();
  EXPECT_TRUE(ShopManager::isShopOpen);
  PressO();  // still turning
  EXPECT_TRUE(ShopManager::isShopOpen);
  world->Advance(0.5f);
  PressO();
  EXPECT_FALSE(ShopManager::isShopOpen);
}

TEST_F(ShopManagerTest, TheOnScreenOKeyIsNotTheKeyboard) {
  engine::TouchControls::Current().PressVirtualKey(engine::Key::O);
  world->Step(2);
  EXPECT_FALSE(ShopManager::isShopOpen);
}

TEST_F(ShopManagerTest, TheStateCarriesIntoTheNextLoadOfTheShopInTheSameRun) {
  shop->Interact();
  world->Advance(0.6f);
  ASSERT_TRUE(world->LoadScene(scenes::kShopScene));
  world->Step(2);
  // Loading makes a new shop manager, so the old pointer must be replaced before use; the static
  // flag is what carries over.
  shop = ShopManager::Instance;
  ASSERT_NE(shop, nullptr);
  EXPECT_TRUE(ShopManager::isShopOpen);
  EXPECT_LT(PlateAngleTo(0), 0.5f);
  EXPECT_FALSE(shop->isAnimating);
}

}  // namespace
}  // namespace game::testing
