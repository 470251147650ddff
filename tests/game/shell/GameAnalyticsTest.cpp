/*
 * Sends events through GameAnalytics and reads them back from the file the analytics facility
 * writes, one JSON object per line. Events are not written at once but at the end of the frame, so
 * a Step has to come between sending and reading. The second test checks that one gateway survives
 * a scene change and that a duplicate leaves it in charge.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Runtime.h"
#include "engine/services/Analytics.h"
#include "game/shell/GameAnalytics.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using engine::testing::TestWorld;

// A file that cannot be opened gives an empty list, which the size checks then catch. A malformed
// line makes the parser throw, which fails the test.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(GameAnalyticsTest, EachOperationWritesItsEventAsOneJsonLine) {
  struct Case {
    std::function<void(GameAnalytics&)> send;
    const char* event;
    nlohmann::json params;
  };
  // Event and parameter names are matched letter by letter as spelled here, so changing one in
  // GameAnalytics means changing it here too. The order matters as well, since line i of the file
  // is compared with case i.
  const std::vector<Case> cases = {
      {[](GameAnalytics& a) { a.LogPlayEvent(); }, "Play_Button_Pressed", nlohmann::json::object()},
      {[](GameAnalytics& a) { a.LogModeEvent(0); }, "Mode", {{"Mode_NO", 0}}},
      {[](GameAnalytics& a) { a.LogModeEvent(1); }, "Mode", {{"Mode_NO", 1}}},
      {[](GameAnalytics& a) { a.LogDeckOpenEvent(); }, "CardDeckOpened", nlohmann::json::object()},
      {[](GameAnalytics& a) { a.LogDeliveryBoxPickedEvent(); }, "PickedDeliveryBox",
       nlohmann::json::object()},
      {[](GameAnalytics& a) { a.LogPickCardPackFromRackEvent(); }, "CardPackPicked",
       nlohmann::json::object()},
      {[](GameAnalytics& a) { a.LogBoxPlacedAtRackEvent(); }, "BoxPlaced", nlohmann::json::object()},
      {[](GameAnalytics& a) { a.LogOpenShopEvent(); }, "OpenShop", nlohmann::json::object()},
      {[](GameAnalytics& a) { a.LogCustomerServedEvent(); }, "CustomerServed", nlohmann::json::object()},
      {[](GameAnalytics& a) { a.LogCardPlacedOnTableEvent(); }, "CardOnTable", nlohmann::json::object()},
      {[](GameAnalytics& a) { a.LogPlayedOnTableEvent(); }, "CustomerPlayCards", nlohmann::json::object()},
      {[](GameAnalytics& a) { a.LogCustomerLeavedWithNoPurchasedEvent(); }, "CustomerLeaveEmpty",
       nlohmann::json::object()},
      {[](GameAnalytics& a) { a.LogRewardContinueEvent(); }, "RewardContinue_Button_Pressed",
       nlohmann::json::object()},
      {[](GameAnalytics& a) { a.CharacterSelected(4); }, "Charatcer_Select", {{"CH_NO", 4}}},
      {[](GameAnalytics& a) { a.LogRestartEvent(12); }, "restart_level", {{"level_number", 12}}},
  };

  TestWorld world;
  auto& analytics = world.scene().CreateObject("Analytics").AddComponent<GameAnalytics>();
  world.Step();
  ASSERT_EQ(GameAnalytics::Instance, &analytics);
  // All events go out within one frame, so this also checks that a frame's events are kept in
  // order and none replaces another.
  for (const auto& c : cases) c.send(analytics);
  world.Step();  // the facility writes at the end of the frame

  auto lines = ReadLines(engine::AnalyticsFacility::DefaultFile());
  // Equal sizes also show that the file held nothing from before and that the gateway sends no
  // event of its own when it starts. The loop below needs this to index both lists safely.
  ASSERT_EQ(lines.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(lines[i].at("event"), cases[i].event) << i;
    // An event without parameters may leave the key out; the fallback makes that equal to an empty
    // object.
    nlohmann::json params = lines[i].value("params", nlohmann::json::object());
    // The whole object is compared, so an unexpected extra parameter fails just as a missing one
    // does.
    EXPECT_EQ(params, cases[i].params) << cases[i].event;
  }
}

TEST(GameAnalyticsTest, TheFirstGatewayOutlivesScenesAndADuplicateRemovesItself) {
  // The scene holds a second gateway, so loading it creates the duplicate while the first one is
  // still alive.
  engine::Runtime::RegisterScene("Analytics Test Next", [](engine::Scene& scene) {
    scene.CreateObject("Analytics again").AddComponent<GameAnalytics>();
  });
  TestWorld world;
  auto& first = world.scene().CreateObject("Analytics").AddComponent<GameAnalytics>();
  world.Step();
  ASSERT_TRUE(world.LoadScene("Analytics Test Next"));
  // The duplicate starts and removes itself in this step, before the counts are taken.
  world.Step();
  EXPECT_EQ(GameAnalytics::Instance, &first);
  EXPECT_EQ(world.scene().FindObjectsOfType<GameAnalytics>().size(), 1u);
  first.LogOpenShopEvent();
  world.Step();
  // One call gives one line: the first gateway still writes after the switch, and the duplicate
  // has added nothing.
  EXPECT_EQ(ReadLines(engine::AnalyticsFacility::DefaultFile()).size(), 1u);
}

}  // namespace
}  // namespace game
