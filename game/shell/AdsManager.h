#pragma once
// The game's one door to advertising: keeps one banner placement and one
// loaded interstitial and rewarded ad ready, shows them when asked, reloads
// after each full-screen ad and grants rewards. Every event of the facility
// is logged with a fixed message. Lives from the first scene for the run; a
// second ads manager stays inert.
//
// A full-screen format whose load fails is loaded again after a wait that
// grows with each failure in a row (5 s, 10 s, 20 s, 40 s, then every 60 s),
// so one bad moment does not leave it empty for the rest of the run, and a
// lasting outage is not hammered. A success starts the count over.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunState.h"
#include "engine/core/SingleInstance.h"
#include "engine/services/Ads.h"
#include "game/shell/RewardType.h"

namespace game {

class AdPanel;

class AdsManager : public engine::Component, public engine::SingleInstance<AdsManager> {
 public:
  // Logged at error level when an interstitial is asked for before one has
  // loaded; with the ad service's fill rate that is normal play, so checks
  // for "no errors" let this one line through.
  static constexpr const char* kNotReadyLine = "Interstitial ad is not ready yet.";
  std::string _BanneradUnitId = "pp-banner";
  std::string _InteradUnitId = "pp-interstitial";
  std::string _RewardadUnitId = "pp-rewarded";

  std::shared_ptr<engine::BannerView> _bannerView;
  std::shared_ptr<engine::InterstitialAd> _interstitialAd;
  std::shared_ptr<engine::RewardedAd> _rewardedAd;

  // Draws the ads; made at start (and kept for the run) when the scene gives none.
  engine::Ref<AdPanel> adPanel;
  bool createAdPanel = true;

  static constexpr float kBannerRetrySeconds = 5.0f;
  static constexpr float kFirstReloadSeconds = 5.0f;
  static constexpr float kMaxReloadSeconds = 60.0f;
  // The wait before reload number `failures` (1 for the first failure in a row).
  static float ReloadDelay(int failures);

  void OnCreate() override;
  void OnDestroy() override;

  void ShowBannerAd();
  void ShowInterstitialAd();
  // Grants the reward once the ad has been watched to the end; nothing at all
  // when no rewarded ad is ready.
  void ShowRewardedAd(RewardType rewardType, float rewardAmount);
  void ShowRewardedAd();

  void CreateBannerView();
  void DestroyAd();
  void CreateInterstitialAd();
  void CreateRewardedAd();

  // Failed loads in a row of each full-screen format.
  int interstitialFailures() const { return interstitial_.failures; }
  int rewardedFailures() const { return rewarded_.failures; }

  // Where a reward lands outside this folder: the order and building managers
  // end their timers on a skip, the shop HUD shows the new cash. A listener
  // whose owner is gone is skipped.
  static void ListenForSkipTimer(engine::Component& owner, std::function<void()> listener);

 private:
  struct FormatState {
    int failures = 0;
    uint64_t request = 0;  // answers to older requests are dropped
    engine::RoutineHandle reload;
  };
  struct Listener {
    engine::Ref<engine::Component> owner;
    std::function<void()> fn;
  };

  engine::AdsFacility& Facility() const;
  void AttachBannerHandlers(engine::BannerView& banner);
  template <typename Ad>
  struct FullScreenFormat;
  static const FullScreenFormat<engine::InterstitialAd> kInterstitial;
  static const FullScreenFormat<engine::RewardedAd> kRewarded;
  // One loader for both full-screen formats.
  template <typename Ad>
  void LoadFullScreen(const FullScreenFormat<Ad>& format);
  template <typename Ad>
  void AttachFullScreenHandlers(Ad& ad, const FullScreenFormat<Ad>& format);
  void ScheduleReload(FormatState& state, const char* what, void (AdsManager::*create)());
  engine::Routine ReloadAfter(float seconds, FormatState* state, void (AdsManager::*create)());
  engine::Routine BannerRetryAfter(float seconds);
  void ShowRewarded(bool grant, RewardType rewardType, float rewardAmount);
  static void GrantReward(RewardType rewardType, float rewardAmount);
  static void Notify(std::vector<Listener>& listeners);

  FormatState interstitial_, rewarded_;
  engine::RoutineHandle bannerRetry_;
  static inline engine::RunValue<std::vector<Listener>> skipTimerListeners{{}};
};

}  // namespace game
