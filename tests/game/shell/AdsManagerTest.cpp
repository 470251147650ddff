#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/services/Ads.h"
#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "engine/ui/Text.h"
#include "game/shell/AdPanel.h"
#include "game/shell/AdsManager.h"
#include "game/shell/PlayerPrefManager.h"
#include "tests/support/Cash.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using engine::AdFill;
using engine::AdFormat;
using engine::LogLevel;
using engine::testing::TestWorld;

// The manager is created by Start and not in a SetUp, so that a test can choose the fill mode or
// set the cash beforehand.
class AdsManagerTest : public ::testing::Test {
 protected:
  engine::AdsFacility& ads() { return world.runtime().Get<engine::AdsFacility>(); }

  AdsManager& Start(AdFill fill = AdFill::Fill) {
    // Left alone for a fill, so that the manager is the first to ask for the facility.
    if (fill != AdFill::Fill) ads().SetFill(fill);
    // The fill mode has to be set before this point, because the manager's first requests go out
    // as it starts.
    manager = &world.scene().CreateObject("Ads").AddComponent<AdsManager>();
    // After this step the interstitial and rewarded requests have been made but are still loading,
    // which the not-ready test relies on.
    world.Step();
    return *manager;
  }
  // Lets every load in flight finish (loads take half a second).
  void FinishLoads() { world.Advance(0.6f); }
  // Counts requests made, whatever becomes of them: loads that fail or never answer are included.
  int Requests(AdFormat format) { return ads().loadRequestCount(format); }

  TestWorld world;
  // Owned by the scene; null until Start has run.
  AdsManager* manager = nullptr;
};

TEST_F(AdsManagerTest, StartPreparesEveryFormatAndLogsEachStep) {
  Start();
  EXPECT_EQ(AdsManager::Instance, manager);
  for (const char* line : {"Creating banner view", "Banner view created.", "Loading the interstitial ad.",
                           "Loading the rewarded ad."})
    EXPECT_TRUE(world.log().Contains(line)) << line;
  // The banner placement exists but asks for nothing until a caller shows it.
  EXPECT_EQ(Requests(AdFormat::Banner), 0);
  FinishLoads();
  EXPECT_TRUE(world.log().ContainsSubstring("Interstitial ad loaded with response : local interstitial ad"));
  EXPECT_TRUE(world.log().ContainsSubstring("Rewarded ad loaded with response : local rewarded ad"));
  ASSERT_NE(manager->_interstitialAd, nullptr);
  ASSERT_NE(manager->_rewardedAd, nullptr);

  // This one call both requests the banner and makes it visible once loaded.
  manager->ShowBannerAd();
  FinishLoads();
  for (const char* line :
       {"Loading banner ad.", "Banner view recorded an impression.", "Banner view paid 1200 USD."})
    EXPECT_TRUE(world.log().Contains(line)) << line;
  EXPECT_TRUE(world.log().ContainsSubstring("Banner view loaded an ad with response : local banner ad"));
  EXPECT_TRUE(manager->_bannerView->isVisible());
  // Drawn by the manager's panel.
  ASSERT_NE(manager->adPanel.get(), nullptr);
  EXPECT_EQ(ads().presenter(), manager->adPanel.get());
  EXPECT_TRUE(manager->adPanel->bannerStrip->activeInHierarchy());
}

// The duplicate's object stays in the scene, but it creates no banner view and requests nothing,
// so each full-screen count remains at the first manager's single request.
TEST_F(AdsManagerTest, ASecondManagerStaysInert) {
  Start();
  auto& second = world.scene().CreateObject("More ads").AddComponent<AdsManager>();
  world.Step();
  EXPECT_EQ(AdsManager::Instance, manager);
  EXPECT_NE(world.scene().Find("More ads"), nullptr);
  EXPECT_EQ(second._bannerView, nullptr);
  EXPECT_EQ(Requests(AdFormat::Interstitial), 1);
  EXPECT_EQ(Requests(AdFormat::Rewarded), 1);
}

TEST_F(AdsManagerTest, InterstitialNotReadyIsAnErrorAndShowsNothing) {
  Start();
  manager->ShowInterstitialAd();  // right after start: still loading
  EXPECT_TRUE(world.log().Contains("Interstitial ad is not ready yet."));
  EXPECT_EQ(world.log().CountAtLevel(LogLevel::Error), 1);
  EXPECT_EQ(ads().shownAd(), nullptr);
}

TEST_F(AdsManagerTest, ClosingAnInterstitialLoadsTheNextAtOnce) {
  Start();
  FinishLoads();
  manager->ShowInterstitialAd();
  EXPECT_TRUE(world.log().Contains("Showing interstitial ad."));
  // The manager logs its own line during the call; the ad's opened, impression and paid events are
  // given a frame to arrive.
  world.Step();
  for (const char* line : {"Interstitial ad full screen content opened.",
                           "Interstitial ad recorded an impression.", "Interstitial ad paid 15000 USD."})
    EXPECT_TRUE(world.log().Contains(line)) << line;
  // The panel is up with its countdown.
  auto* panel = manager->adPanel.get();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->fullScreen->activeInHierarchy());
  EXPECT_EQ(panel->title->text, "Advertisement");
  EXPECT_EQ(panel->countdown->text, "Ends in 3 s");

  ASSERT_TRUE(panel->closeButton->Press());
  world.Step();
  EXPECT_FALSE(panel->fullScreen->activeInHierarchy());
  EXPECT_TRUE(world.log().Contains("Interstitial ad full screen content closed."));
  EXPECT_EQ(world.log().Count("Loading the interstitial ad."), 2);
  // One request came from the start and one from the close, with no wait in between.
  EXPECT_EQ(Requests(AdFormat::Interstitial), 2);
  // Without this, the "Showing interstitial ad." line from the first showing would satisfy the
  // last check below.
  world.log().Clear();
  manager->ShowInterstitialAd();
  EXPECT_TRUE(world.log().Contains("Interstitial ad is not ready yet."));
  FinishLoads();
  manager->ShowInterstitialAd();
  EXPECT_TRUE(world.log().Contains("Showing interstitial ad."));
}

TEST_F(AdsManagerTest, ACoinsRewardOf50WatchedToTheEndRaisesCashByExactly50) {
  testsupport::SetCash(12.34f);
  int hudUpdates = 0;
  Start();
  auto& hud = world.scene().CreateObject("HUD").AddComponent<engine::Component>();
  CashLedger::cashChanged.Listen(hud, [&](const CashChanged&) { ++hudUpdates; });
  FinishLoads();

  manager->ShowRewardedAd(RewardType::Coins, 50);
  world.Advance(3.1f);
  EXPECT_EQ(manager->adPanel->countdown->text, "Reward earned");
  EXPECT_EQ(PlayerPrefManager::GetCash(), testsupport::Dollars(12.34f + 50.0f));
  EXPECT_EQ(hudUpdates, 1);
  EXPECT_TRUE(world.log().Contains("Rewarded ad rewarded the user. Type: Reward, amount: 1."));
  manager->adPanel->Close();
  world.Step();
  EXPECT_TRUE(world.log().Contains("Rewarded Ad full screen content closed."));
  EXPECT_EQ(world.log().Count("Loading the rewarded ad."), 2);
  // Shown once, granted once.
  world.Advance(5.0f);
  EXPECT_EQ(PlayerPrefManager::GetCash(), testsupport::Dollars(12.34f + 50.0f));
}

TEST_F(AdsManagerTest, ARewardedAdClosedEarlyGrantsNothing) {
  testsupport::SetCash(10.0f);
  Start();
  FinishLoads();
  manager->ShowRewardedAd(RewardType::Coins, 50);
  world.Advance(1.0f);
  manager->adPanel->Close();
  world.Advance(4.0f);
  EXPECT_EQ(PlayerPrefManager::GetCash(), testsupport::Dollars(10.0f));
  EXPECT_FALSE(world.log().ContainsSubstring("rewarded the user"));
}

TEST_F(AdsManagerTest, ASkipTimerRewardReachesTheListenersThatStillExist) {
  Start();
  auto& orders = world.scene().CreateObject("Orders").AddComponent<engine::Component>();
  auto& building = world.scene().CreateObject("Buildings").AddComponent<engine::Component>();
  int ordersSkipped = 0, buildingSkipped = 0;
  AdsManager::ListenForSkipTimer(orders, [&] { ++ordersSkipped; });
  AdsManager::ListenForSkipTimer(building, [&] { ++buildingSkipped; });
  world.scene().Destroy(building.object());
  testsupport::SetCash(5.0f);
  FinishLoads();

  manager->ShowRewardedAd(RewardType::SkipTimer, 0);
  world.Advance(3.1f);
  EXPECT_EQ(ordersSkipped, 1);
  EXPECT_EQ(buildingSkipped, 0);
  EXPECT_EQ(PlayerPrefManager::GetCash(), testsupport::Dollars(5.0f));
}

TEST_F(AdsManagerTest, ARewardedAdThatIsNotReadyDoesNothingSilently) {
  testsupport::SetCash(1.0f);
  Start(AdFill::NoFill);
  FinishLoads();
  world.log().Clear();
  manager->ShowRewardedAd(RewardType::Coins, 50);
  manager->ShowRewardedAd();
  world.Advance(4.0f);
  EXPECT_EQ(ads().shownAd(), nullptr);
  EXPECT_EQ(PlayerPrefManager::GetCash(), testsupport::Dollars(1.0f));
  EXPECT_TRUE(world.log().Lines().empty());
}

TEST_F(AdsManagerTest, AFailedBannerIsAskedForAgainEvery5Seconds) {
  Start(AdFill::NoFill);
  manager->ShowBannerAd();
  // The first entry is the request made by ShowBannerAd itself; the loop adds one entry for each
  // retry.
  std::vector<double> requestedAt{world.runtime().unscaledTime};
  int seen = Requests(AdFormat::Banner);
  // Five requests need four gaps of 5.5 s, about 22 s, so the 60 s limit only keeps a missing
  // retry from looping forever.
  while (requestedAt.size() < 5 && world.runtime().unscaledTime < 60.0) {
    world.Step();
    if (Requests(AdFormat::Banner) != seen) {
      seen = Requests(AdFormat::Banner);
      requestedAt.push_back(world.runtime().unscaledTime);
    }
  }
  ASSERT_EQ(requestedAt.size(), 5u);
  for (size_t i = 1; i < requestedAt.size(); ++i)
    EXPECT_NEAR(requestedAt[i] - requestedAt[i - 1], 0.5 + 5.0, 0.05) << "retry " << i;
  // The loop stops as the fifth request goes out, while it is still loading, so only four failures
  // have been logged.
  EXPECT_EQ(
      world.log().Count("Banner view failed to load an ad with error : " + std::string(engine::kNoFillError)),
      static_cast<int>(requestedAt.size()) - 1);
}

TEST_F(AdsManagerTest, FailedFullScreenLoadsAreRetriedAfterGrowingWaits) {
  Start(AdFill::NoFill);
  // Both formats were first requested during Start, so they share the same opening time.
  std::vector<double> interstitialAt{world.runtime().unscaledTime}, rewardedAt = interstitialAt;
  int seenI = Requests(AdFormat::Interstitial), seenR = Requests(AdFormat::Rewarded);
  // The six gaps add up to 198 s and the seventh load fails half a second later. The next request
  // would come at about 258.5 s, so stopping at 250 s leaves exactly seven requests and seven
  // failures per format.
  while (world.runtime().unscaledTime < 250.0) {
    world.Step();
    if (Requests(AdFormat::Interstitial) != seenI) {
      seenI = Requests(AdFormat::Interstitial);
      interstitialAt.push_back(world.runtime().unscaledTime);
    }
    if (Requests(AdFormat::Rewarded) != seenR) {
      seenR = Requests(AdFormat::Rewarded);
      rewardedAt.push_back(world.runtime().unscaledTime);
    }
  }
  // Each gap is the half-second load plus the wait: 5, 10, 20, 40, then 60 s.
  const double waits[] = {5, 10, 20, 40, 60, 60};
  ASSERT_EQ(interstitialAt.size(), std::size(waits) + 1);
  ASSERT_EQ(rewardedAt.size(), interstitialAt.size());
  for (size_t i = 0; i < std::size(waits); ++i) {
    // The tolerance of 0.05 s absorbs the rounding of each wait to whole frames.
    EXPECT_NEAR(interstitialAt[i + 1] - interstitialAt[i], 0.5 + waits[i], 0.05) << "reload " << i + 1;
    EXPECT_NEAR(rewardedAt[i + 1] - rewardedAt[i], 0.5 + waits[i], 0.05) << "reload " << i + 1;
  }
  EXPECT_EQ(world.log().Count("interstitial ad failed to load an ad with error : " +
                              std::string(engine::kNoFillError)),
            7);
  EXPECT_EQ(
      world.log().Count("Rewarded ad failed to load an ad with error : " + std::string(engine::kNoFillError)),
      7);
  EXPECT_TRUE(world.log().Contains("The interstitial ad will load again in 40 s."));

  // Fill comes back: the pending reload succeeds and the count starts over.
  ads().SetFill(AdFill::Fill);
  // The limit of 61 s covers the longest possible wait of 60 s plus the half-second load.
  ASSERT_TRUE(world.RunUntil([&] { return manager->_interstitialAd != nullptr; }, 61.0f));
  EXPECT_EQ(manager->interstitialFailures(), 0);
  manager->ShowInterstitialAd();
  // Set after the ad is up and before it closes, so that the reload caused by the close is the one
  // that fails.
  ads().SetFill(AdFill::NoFill);
  world.Step();
  ads().CloseShownAd();
  world.Step(2);
  // The closed ad has been let go and its replacement is still loading, so there is nothing to
  // show in between.
  EXPECT_EQ(manager->_interstitialAd, nullptr);
  FinishLoads();
  EXPECT_EQ(manager->interstitialFailures(), 1);
  // A wait of 5 s and not 60 s proves that the successful load reset the count: this is failure
  // number one again.
  EXPECT_EQ(world.log().Lines().back().text, "The interstitial ad will load again in 5 s.");
}

// With Off, a request is counted but never answered. Under NoFill, 30 s would have brought several
// retries, so counts of one show that only a reported failure starts a retry.
TEST_F(AdsManagerTest, WithAdsOffNothingComesBackAndNothingIsRetried) {
  Start(AdFill::Off);
  manager->ShowBannerAd();
  world.Advance(30.0f);
  EXPECT_EQ(Requests(AdFormat::Interstitial), 1);
  EXPECT_EQ(Requests(AdFormat::Rewarded), 1);
  EXPECT_EQ(Requests(AdFormat::Banner), 1);
  EXPECT_EQ(world.log().CountAtLevel(LogLevel::Error), 0);
}

TEST(AdsReloadDelayTest, GrowsFrom5ToAtMost60) {
  // The wait doubles from 5 s: the fourth failure gives 40, and the fifth would give 80 but is
  // held at 60. The case of 50 checks that a very long run of failures still yields the cap and
  // not an overflowed value.
  const std::pair<int, float> cases[] = {{1, 5}, {2, 10}, {3, 20}, {4, 40}, {5, 60}, {6, 60}, {50, 60}};
  for (auto [failures, delay] : cases) EXPECT_EQ(AdsManager::ReloadDelay(failures), delay) << failures;
}

}  // namespace
}  // namespace game
