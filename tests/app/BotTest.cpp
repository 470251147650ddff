#include <gtest/gtest.h>

#include <sstream>

#include "app/scenario/ShopBot.h"
#include "app/scenario/StudioBot.h"
#include "scenes/SceneRegistry.h"

namespace app::scenario {
namespace {

class BotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { scenes::RegisterAll(); }
};

// A short session from a fresh shop: the bot stocks the racks from the
// boxes it finds, orders more, opens the shop and serves its first
// customers, and its figures add up.
TEST_F(BotTest, ShortSessionStocksOpensServesAndItsFiguresAddUp) {
  BotOptions options;
  options.minutes = 3;
  std::ostringstream notes;
  const BotReport r = PlayShop(options, notes, true);

  EXPECT_EQ(r.stoppedBy, "") << notes.str();
  EXPECT_NEAR(r.minutes, 3.0, 1e-6);
  EXPECT_EQ(r.frames, 3 * 60 * 60);
  EXPECT_NEAR(r.cashStart, 500.0, 1e-3);
  EXPECT_GE(r.ordersPlaced, 1) << notes.str();
  EXPECT_GT(r.served, 0) << notes.str();
  EXPECT_GT(r.revenue, 0);
  // Cash moves only by sales and by orders.
  EXPECT_NEAR(r.cashEnd, r.cashStart + r.revenue - r.spent, 0.01) << notes.str();
  EXPECT_EQ(r.errors, 0) << (r.errorLines.empty() ? "" : r.errorLines.front());
  EXPECT_NE(notes.str().find("opens the shop"), std::string::npos) << notes.str();
  EXPECT_NE(notes.str().find("prices BasicPack"), std::string::npos) << notes.str();
}

TEST_F(BotTest, ReportHoldsEveryFigure) {
  BotReport r;
  r.minutes = 10;
  r.served = 4;
  r.revenue = 12.345;
  r.cashStart = 500;
  r.cashEnd = 488.345;
  r.packsOpened = 1;
  r.errors = 1;
  r.errorLines = {"Something broke."};
  r.wallSeconds = 2;
  r.ratio = 300;
  const auto j = ReportToJson(r);
  for (const char* key : {"minutes", "served", "revenue", "cashStart", "cashEnd", "packsOpened", "errors",
                          "warnings", "errorLines", "wallSeconds", "simulatedPerWallSecond", "stoppedBy"})
    EXPECT_TRUE(j.contains(key)) << key;
  EXPECT_DOUBLE_EQ(j["revenue"].get<double>(), 12.35);  // to the cent
  EXPECT_TRUE(j["stoppedBy"].is_null());
  EXPECT_EQ(j["errorLines"][0], "Something broke.");
}

// From a fresh data folder the studio bot opens the studio from the menu,
// rejects one laborer, hires five, skips one timer with an ad and plays
// until the lot stands.
TEST_F(BotTest, StudioCycleHiresTheLaborersSkipsATimerAndBuildsTheLot) {
  BotOptions options;
  options.minutes = 20;
  options.cycles = 1;
  std::ostringstream notes;
  const StudioReport r = PlayStudio(options, notes, true);

  EXPECT_EQ(r.stoppedBy, "") << notes.str();
  EXPECT_EQ(r.cyclesCompleted, 1) << notes.str();
  EXPECT_EQ(r.buildingsBuilt, 5);
  EXPECT_EQ(r.laborersRejected, 1);
  EXPECT_EQ(r.laborersHired, 5);
  EXPECT_EQ(r.timersSkipped, 1);
  EXPECT_EQ(r.errors, 0) << (r.errorLines.empty() ? "" : r.errorLines.front());
  EXPECT_NE(notes.str().find("plays \"Movie Set\""), std::string::npos) << notes.str();
  EXPECT_LT(r.frames, 20 * 60 * 60) << "it played to the time limit";
  const auto j = ReportToJson(r);
  for (const char* key : {"cyclesCompleted", "buildingsBuilt", "movies", "errors", "warnings", "errorLines",
                          "warningLines", "stoppedBy", "frames", "wallSeconds", "simulatedPerWallSecond"})
    EXPECT_TRUE(j.contains(key)) << key;
}

}  // namespace
}  // namespace app::scenario
