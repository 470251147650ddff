/*
 * Checks that logged events wait in a queue and are appended to analytics.jsonl, one JSON object a
 * line, when a frame ends or the facility goes. A write that fails leaves its events queued for
 * later frames. The tests log, step the world to cause the write, then parse the file back with
 * ReadLines.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/services/Analytics.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

testing::TestWorld::Options WorldIn(const std::filesystem::path& folder) {
  testing::TestWorld::Options options;
  options.dataDir = folder;
  return options;
}

using testing::TestWorld;

// A line that is not valid JSON makes parse throw and fails the test; a missing file gives an
// empty list.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

TEST(AnalyticsTest, EventsAreQueuedThenAppendedAsJsonLinesAtTheEndOfTheFrame) {
  TestWorld world;
  auto& analytics = world.runtime().Get<AnalyticsFacility>();
  EXPECT_EQ(analytics.file(), world.dataDir() / "analytics.jsonl");
  analytics.LogEvent("Play_Button_Pressed");
  analytics.LogEvent("Mode", "Mode_NO", 1);
  // 9007199254740993 is 2^53 + 1, the first positive whole number a double cannot hold; through a
  // double it would come back as 9007199254740992.
  analytics.LogEvent("restart_level", {{"level_number", 9007199254740993}, {"extra", -4}});
  EXPECT_EQ(analytics.queuedCount(), 3u);
  EXPECT_FALSE(std::filesystem::exists(analytics.file()));
  world.Step();
  EXPECT_EQ(analytics.queuedCount(), 0u);
  analytics.LogEvent("OpenShop");
  world.Step();

  auto lines = ReadLines(analytics.file());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0]["event"], "Play_Button_Pressed");
  EXPECT_TRUE(lines[0]["params"].empty());
  EXPECT_EQ(lines[1]["event"], "Mode");
  EXPECT_EQ(lines[1]["params"]["Mode_NO"], 1);
  EXPECT_EQ(lines[2]["params"]["level_number"].get<int64_t>(), 9007199254740993);  // 64-bit, not a double
  EXPECT_EQ(lines[2]["params"]["extra"], -4);
  EXPECT_EQ(lines[3]["event"], "OpenShop");
  for (auto& line : lines) {
    EXPECT_EQ(line["session"], analytics.sessionId());
    EXPECT_TRUE(line["time"].get<std::string>().ends_with("Z"));
  }
  // One step ran between the two events, so the later one carries a later game time.
  EXPECT_GT(lines[3]["gameTime"].get<double>(), lines[0]["gameTime"].get<double>());
}

TEST(AnalyticsTest, ALaterRunAppendsToTheSameFile) {
  const auto folder = testing::MakeTempFolder("pp-analytics");
  for (int run = 0; run < 2; ++run) {
    // The world is local to the loop body, so the first run has ended and written before the
    // second opens the same folder.
    TestWorld world(WorldIn(folder));
    world.runtime().Get<AnalyticsFacility>().LogEvent("CustomerServed");
    // No frame runs: the facility writes what is left when it goes.
  }
  EXPECT_EQ(ReadLines(folder / "analytics.jsonl").size(), 2u);
  std::filesystem::remove_all(folder);
}

TEST(AnalyticsTest, AFileThatCannotBeWrittenKeepsTheEventsUntilItCan) {
  TestWorld world;
  auto& analytics = world.runtime().Get<AnalyticsFacility>();
  // A folder where the file should be.
  std::filesystem::create_directories(analytics.file() / "in the way");
  analytics.LogEvent("BoxPlaced");
  world.Step(3);
  analytics.LogEvent("CardOnTable");
  world.Step();
  EXPECT_EQ(analytics.queuedCount(), 2u);
  EXPECT_EQ(world.log().CountAtLevel(LogLevel::Error), 1);  // said once, not every frame

  std::filesystem::remove_all(analytics.file());
  // No new event is logged here: the frame's end tries the queue again by itself, and the two
  // events keep their order.
  world.Step();
  auto lines = ReadLines(analytics.file());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "BoxPlaced");
  EXPECT_EQ(lines[1]["event"], "CardOnTable");
}

TEST(AnalyticsTest, AnEventWithoutANameIsRefused) {
  TestWorld world;
  auto& analytics = world.runtime().Get<AnalyticsFacility>();
  analytics.LogEvent("");
  EXPECT_EQ(analytics.queuedCount(), 0u);
  EXPECT_TRUE(world.log().ContainsSubstring("needs a name"));
}

}  // namespace
}  // namespace engine
