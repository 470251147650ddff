/*
 * Exercises the ads facility in a test world whose frames are stepped by hand. A load is answered
 * through a callback, about half a second later when it is filled, and the ad it yields is then
 * shown. Its events reach listeners on a later step, so the tests step once more before reading
 * them. Journal gathers those events as text, and RecordingPresenter gathers what the facility
 * asks of a presenter. Without a presenter a watched ad closes itself; with one it waits for
 * CloseShownAd.
 */
#include <gtest/gtest.h>

#include "engine/services/Ads.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

// Every event of every ad, in the order the game would see them.
struct Journal {
  std::vector<std::string> lines;
  void Add(std::string line) { lines.push_back(std::move(line)); }
  bool Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // The listeners hold a bare pointer to this journal and their own copy of who, so the journal
  // must stay where it is for as long as the ad can raise events.
  void Watch(FullScreenAd& ad, const std::string& who) {
    ad.onAdFullScreenContentOpened.AddListener([this, who] { Add(who + " opened"); });
    ad.onAdFullScreenContentClosed.AddListener([this, who] { Add(who + " closed"); });
    ad.onAdFullScreenContentFailed.AddListener(
        [this, who](const std::string& e) { Add(who + " failed: " + e); });
    ad.onAdImpressionRecorded.AddListener([this, who] { Add(who + " impression"); });
    ad.onAdClicked.AddListener([this, who] { Add(who + " clicked"); });
    ad.onAdPaid.AddListener([this, who](const AdValue& v) {
      Add(who + " paid " + std::to_string(v.valueMicros) + " " + v.currencyCode);
    });
  }
};

// The facility is handed a plain pointer to a presenter on the test's stack, while world_ lives
// until the fixture goes, so each test takes it back with SetPresenter(nullptr).
struct RecordingPresenter : AdPresenter {
  std::vector<std::string> calls;
  void ShowBanner(const BannerView&) override { calls.push_back("show banner"); }
  void HideBanner(const BannerView&) override { calls.push_back("hide banner"); }
  void ShowFullScreen(const ShownAd& ad) override {
    calls.push_back(std::string("show ") + AdFormatName(ad.format));
  }
  void HideFullScreen() override { calls.push_back("hide full screen"); }
};

class AdsTest : public ::testing::Test {
 protected:
  AdsFacility& ads() { return world_.runtime().Get<AdsFacility>(); }

  // The callback writes to a local by reference, which works because the answer comes within the
  // 0.5 seconds advanced here. The result is null when the load was not filled.
  std::shared_ptr<InterstitialAd> LoadInterstitial() {
    std::shared_ptr<InterstitialAd> loaded;
    ads().LoadInterstitial("inter",
                           [&](std::shared_ptr<InterstitialAd> ad, const std::string&) { loaded = ad; });
    world_.Advance(0.5f);
    return loaded;
  }
  std::shared_ptr<RewardedAd> LoadRewarded() {
    std::shared_ptr<RewardedAd> loaded;
    ads().LoadRewarded("rewarded", [&](std::shared_ptr<RewardedAd> ad, const std::string&) { loaded = ad; });
    world_.Advance(0.5f);
    return loaded;
  }

  TestWorld world_;
  Journal journal_;
};

TEST_F(AdsTest, ALoadAnswersAfterHalfASecondOnTheMainLoopAsTheFillSays) {
  struct Case {
    AdFill fill;
    bool answered;
    std::string error;
  };
  for (const Case& c : {Case{AdFill::Fill, true, ""}, Case{AdFill::NoFill, true, kNoFillError},
                        Case{AdFill::Off, false, ""}}) {
    SCOPED_TRACE(AdFillName(c.fill));
    TestWorld world;
    auto& ads = world.runtime().Get<AdsFacility>();
    ads.SetFill(c.fill);
    int answers = 0;
    std::shared_ptr<InterstitialAd> ad;
    // A filled load reports an empty error, so this start value shows whether the callback really
    // wrote one.
    std::string error = "unset";
    ads.LoadInterstitial("unit-1", [&](std::shared_ptr<InterstitialAd> a, const std::string& e) {
      ++answers;
      ad = a;
      error = e;
    });
    EXPECT_EQ(answers, 0);  // never inside the call
    // Thirty steps make up the half second, so one step is 1/60 s: nothing may come by step 29,
    // and the answer is due on step 30.
    world.Step(29);
    EXPECT_EQ(answers, 0);
    world.Step(1);
    EXPECT_EQ(answers, c.answered ? 1 : 0);
    world.Advance(10);
    EXPECT_EQ(answers, c.answered ? 1 : 0);
    if (!c.answered) continue;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(ad != nullptr, c.fill == AdFill::Fill);
    if (ad) {
      EXPECT_TRUE(ad->CanShowAd());
      EXPECT_NE(ad->responseInfo().find("unit-1"), std::string::npos);
    }
  }
}

TEST_F(AdsTest, LoadsRunOnRealTimeWhileTheGameIsPaused) {
  // A time scale of 0 stops game time. A load timed by it would still be waiting after the half
  // second, and LoadInterstitial would return null.
  world_.runtime().timeScale = 0;
  auto ad = LoadInterstitial();
  EXPECT_NE(ad, nullptr);
}

TEST_F(AdsTest, AnEmptyUnitIdFailsTheLoadWithAReason) {
  std::string error;
  ads().LoadRewarded("", [&](std::shared_ptr<RewardedAd> ad, const std::string& e) { error = e; });
  world_.Step();
  EXPECT_EQ(error, "The ad unit id is empty.");
}

TEST_F(AdsTest, AnUnattendedInterstitialOpensThenClosesItselfOnceWatched) {
  auto ad = LoadInterstitial();
  ASSERT_NE(ad, nullptr);
  journal_.Watch(*ad, "inter");
  ad->Show();
  // Show takes the ad at once, so CanShowAd turns false, but the opened event waits for the next
  // step.
  EXPECT_TRUE(journal_.lines.empty());
  EXPECT_FALSE(ad->CanShowAd());
  world_.Step();
  EXPECT_EQ(journal_.lines,
            (std::vector<std::string>{"inter opened", "inter impression", "inter paid 15000 USD"}));
  ASSERT_NE(ads().shownAd(), nullptr);
  // The step that opens the ad takes nothing off its three seconds. Two advances of 1.5 then use
  // them up; the tolerance between them allows for rounding in the summed frame times.
  EXPECT_FLOAT_EQ(ads().shownAd()->secondsLeft(), 3.0f);
  world_.Advance(1.5f);
  EXPECT_NEAR(ads().shownAd()->secondsLeft(), 1.5f, 1e-3);
  world_.Advance(1.5f);
  EXPECT_EQ(ads().shownAd(), nullptr);
  world_.Step();
  EXPECT_EQ(journal_.lines.back(), "inter closed");
}

TEST_F(AdsTest, APresentedAdStaysUpUntilItsCloseControlIsPressed) {
  RecordingPresenter presenter;
  ads().SetPresenter(&presenter);
  auto ad = LoadInterstitial();
  journal_.Watch(*ad, "inter");
  ad->Show();
  // Ten seconds is well past the three an interstitial needs, so the ad is watched and still up
  // only because a presenter is set.
  world_.Advance(10);
  ASSERT_NE(ads().shownAd(), nullptr);
  EXPECT_TRUE(ads().shownAd()->isWatched);
  EXPECT_TRUE(ads().ClickShownAd());
  EXPECT_TRUE(ads().CloseShownAd());
  EXPECT_EQ(ads().shownAd(), nullptr);
  EXPECT_FALSE(ads().CloseShownAd());
  world_.Step();
  // The click raises an event but asks nothing of the presenter, and the refused second close adds
  // no second hide.
  EXPECT_EQ(presenter.calls, (std::vector<std::string>{"show interstitial", "hide full screen"}));
  EXPECT_TRUE(journal_.Has("inter clicked"));
  EXPECT_EQ(journal_.lines.back(), "inter closed");
  ads().SetPresenter(nullptr);
}

TEST_F(AdsTest, AnAdWhosePanelGoesAwayClosesItselfOnceWatched) {
  RecordingPresenter presenter;
  ads().SetPresenter(&presenter);
  auto ad = LoadInterstitial();
  journal_.Watch(*ad, "inter");
  ad->Show();
  world_.Advance(4);
  ASSERT_NE(ads().shownAd(), nullptr);
  ads().SetPresenter(nullptr);  // e.g. the panel's scene was unloaded
  world_.Step(2);
  EXPECT_EQ(ads().shownAd(), nullptr);
  EXPECT_EQ(journal_.lines.back(), "inter closed");
}

TEST_F(AdsTest, AnAdIsShownOnceAndOneFullScreenAdAtATime) {
  auto first = LoadInterstitial();
  auto second = LoadRewarded();
  journal_.Watch(*first, "first");
  journal_.Watch(*second, "second");
  first->Show();
  EXPECT_FALSE(second->CanShowAd());
  // The refused ad answers through its failed event and not through the reward callback.
  second->Show([](const AdReward&) { FAIL() << "a refused ad grants nothing"; });
  first->Show();
  world_.Step();
  EXPECT_TRUE(journal_.Has("second failed: Another full-screen ad is showing."));
  EXPECT_TRUE(journal_.Has("first failed: This ad has already been shown."));
  world_.Advance(4);
  EXPECT_TRUE(journal_.Has("first closed"));
  EXPECT_TRUE(second->CanShowAd());  // refused, not used up
}

TEST_F(AdsTest, AFillRateDecidesEachLoadAndShownAdsAreCountedByFormat) {
  struct Case {
    double rate;
    int minFilled, maxFilled;  // of 100 loads
  };
  // At a rate of 0.3, 100 loads should fill about 30 times with a standard deviation near 4.6, so
  // 15 to 45 leaves over three deviations on each side.
  for (const Case& c : {Case{0.0, 0, 0}, Case{1.0, 100, 100}, Case{0.3, 15, 45}}) {
    SCOPED_TRACE(c.rate);
    ads().SetFillRate(c.rate);
    int filled = 0;
    for (int i = 0; i < 100; ++i)
      ads().LoadInterstitial(
          "inter", [&](std::shared_ptr<InterstitialAd> ad, const std::string&) { filled += ad != nullptr; });
    // Goes a little past half a second so that the answers arrive while filled, captured by
    // reference, is still in scope.
    world_.Advance(0.6f);
    EXPECT_GE(filled, c.minFilled);
    EXPECT_LE(filled, c.maxFilled);
  }
  ads().SetFill(AdFill::Fill);  // every load again
  EXPECT_EQ(ads().fillRate(), 1.0);
  auto shown = LoadInterstitial();
  ASSERT_NE(shown, nullptr);
  shown->Show();
  shown->Show();  // refused: counted once
  world_.Step();
  EXPECT_EQ(ads().shownCount(AdFormat::Interstitial), 1);
  EXPECT_EQ(ads().shownCount(AdFormat::Rewarded), 0);
}

TEST_F(AdsTest, ARewardedAdGrantsOnlyWhenWatchedToTheEndAndBeforeItCloses) {
  RecordingPresenter presenter;
  ads().SetPresenter(&presenter);
  struct Case {
    float closeAfter;
    bool granted;
  };
  // The ad lasts 3 seconds, so 2.9 closes it 0.1 seconds short and earns nothing, while 3.0 just
  // reaches the end. 8.0 shows that waiting longer still earns the reward.
  for (const Case& c : {Case{2.9f, false}, Case{3.0f, true}, Case{8.0f, true}}) {
    SCOPED_TRACE(c.closeAfter);
    Journal journal;
    auto ad = LoadRewarded();
    ASSERT_NE(ad, nullptr);
    journal.Watch(*ad, "rewarded");
    ad->Show(
        [&](const AdReward& r) { journal.Add("earned " + r.type + " " + std::to_string(int(r.amount))); });
    world_.Step();  // opened
    world_.Advance(c.closeAfter);
    ads().CloseShownAd();
    world_.Step();
    EXPECT_EQ(journal.Has("earned Reward 1"), c.granted);
    auto earned = std::find(journal.lines.begin(), journal.lines.end(), "earned Reward 1");
    auto closed = std::find(journal.lines.begin(), journal.lines.end(), "rewarded closed");
    ASSERT_NE(closed, journal.lines.end());
    // Without a grant, earned is the end iterator, which lies past closed, so the order is
    // compared only for granted cases.
    if (c.granted) {
      EXPECT_LT(earned, closed);
    }
  }
  ads().SetPresenter(nullptr);
}

TEST_F(AdsTest, ADestroyedAdRaisesNothingMoreAndComesDown) {
  RecordingPresenter presenter;
  ads().SetPresenter(&presenter);
  auto ad = LoadInterstitial();
  journal_.Watch(*ad, "inter");
  ad->Show();
  world_.Step();
  journal_.lines.clear();
  ad->Destroy();
  world_.Advance(5);
  EXPECT_TRUE(journal_.lines.empty());
  EXPECT_EQ(ads().shownAd(), nullptr);
  EXPECT_EQ(presenter.calls.back(), "hide full screen");
  ads().SetPresenter(nullptr);
}

TEST_F(AdsTest, ABannerShowsItselfWhenLoadedAndEachLoadIsAFreshRequest) {
  RecordingPresenter presenter;
  ads().SetPresenter(&presenter);
  auto banner = ads().CreateBannerView("banner", AdPosition::Top);
  std::vector<std::string> events;
  banner->onBannerAdLoaded.AddListener([&](const std::string&) { events.push_back("loaded"); });
  banner->onBannerAdLoadFailed.AddListener([&](const std::string& e) { events.push_back("failed: " + e); });
  banner->onAdImpressionRecorded.AddListener([&] { events.push_back("impression"); });
  banner->onAdPaid.AddListener(
      [&](const AdValue& v) { events.push_back("paid " + std::to_string(v.valueMicros)); });

  banner->LoadAd();
  world_.Step(10);
  banner->LoadAd();  // replaces the one in flight
  // The first request would have answered at step 30 and the second at step 40, which this advance
  // reaches. A single loaded event shows that the first was dropped, though both count as
  // requests.
  world_.Advance(0.5f);
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "impression", "paid 1200"}));
  EXPECT_TRUE(banner->isVisible());
  EXPECT_EQ(ads().loadRequestCount(AdFormat::Banner), 2);

  ads().SetFill(AdFill::NoFill);
  banner->LoadAd();
  world_.Advance(0.5f);
  EXPECT_EQ(events.back(), std::string("failed: ") + kNoFillError);

  banner->Hide();
  // Hide has already taken the banner down, so Destroy asks for no second hide. The LoadAd after
  // it raises nothing: the four events are the first three and the failure.
  banner->Destroy();
  banner->LoadAd();
  world_.Advance(1);
  EXPECT_EQ(events.size(), 4u);
  EXPECT_EQ(presenter.calls, (std::vector<std::string>{"show banner", "hide banner"}));
  ads().SetPresenter(nullptr);
}

TEST_F(AdsTest, ObjectsOutlivingTheirFacilityTurnInert) {
  std::shared_ptr<InterstitialAd> ad;
  std::shared_ptr<BannerView> banner;
  {
    TestWorld world;
    auto& ads = world.runtime().Get<AdsFacility>();
    banner = ads.CreateBannerView("banner");
    ads.LoadInterstitial("inter", [&](std::shared_ptr<InterstitialAd> a, const std::string&) { ad = a; });
    world.Advance(0.5f);
  }
  ASSERT_NE(ad, nullptr);
  // The facility went with the world above, so these calls have nothing left to act on; Show,
  // LoadAd and Destroy only have to return.
  EXPECT_FALSE(ad->CanShowAd());
  ad->Show();
  banner->LoadAd();
  banner->Destroy();
}

TEST(AdFillTest, ParsesTheCommandLineWords) {
  EXPECT_EQ(ParseAdFill("fill"), AdFill::Fill);
  EXPECT_EQ(ParseAdFill("nofill"), AdFill::NoFill);
  EXPECT_EQ(ParseAdFill("off"), AdFill::Off);
  EXPECT_EQ(ParseAdFill("Fill"), std::nullopt);
  EXPECT_EQ(ParseAdFill(""), std::nullopt);
}

TEST(AdFillTest, ANewFacilityTakesTheDefaultFill) {
  // The default is a static setting picked up by a new facility, so it is set before the world
  // exists.
  AdsFacility::SetDefaultFill(AdFill::NoFill);
  {
    TestWorld world;
    EXPECT_EQ(world.runtime().Get<AdsFacility>().fill(), AdFill::NoFill);
  }
  // Puts Fill back, or facilities made by later tests in this process would refuse their loads.
  AdsFacility::SetDefaultFill(AdFill::Fill);
}

}  // namespace
}  // namespace engine
