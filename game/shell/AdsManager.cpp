/*
 * Keeps ads loaded through the ads facility, shows them on request and hands out rewards. The
 * manager that claims the shared instance finds or makes the ad panel, starts the facility and
 * begins loading the interstitial and the rewarded ad; the banner loads when it is first shown.
 * Both full-screen formats share one cycle: load into a slot, show, and load again once the ad
 * closes or fails to open. Failed full-screen loads are retried after growing delays, failed
 * banner loads after a fixed one.
 */
#include "game/shell/AdsManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Create.h"
#include "game/shell/AdPanel.h"
#include "game/shell/CashLedger.h"

namespace game {

using engine::Log::Error;
using engine::Log::Info;

// The first failure gets the first delay, and each further one doubles it up to the maximum. If
// these were 10 and 60 s, four failures in a row would wait 10, 20, 40 and 60 s, the last cut down
// from 80. The loop stops at the maximum, so a high count neither takes long nor overflows.
float AdsManager::ReloadDelay(int failures) {
  float delay = kFirstReloadSeconds;
  for (int i = 1; i < failures && delay < kMaxReloadSeconds; ++i) delay *= 2.0f;
  return std::min(delay, kMaxReloadSeconds);
}

engine::AdsFacility& AdsManager::Facility() const {
  return engine::Runtime::Current().Get<engine::AdsFacility>();
}

void AdsManager::OnCreate() {
  // Set up as soon as the manager exists, so that a menu enabled in the same
  // scene already finds it when it asks for the banner.
  if (!ClaimInstance(this, engine::Duplicate::Keep)) return;
  // A manager that could not claim the instance has returned by now, with no panel and no ads of
  // its own.
  scene().KeepAcrossScenes(object());

  if (!adPanel && createAdPanel) {
    // A panel that already exists is reused, so that two do not compete to be the facility's
    // presenter.
    if (auto* kept = scene().FindObjectOfType<AdPanel>(true)) {
      adPanel = kept;
    } else {
      auto& canvas = engine::ui::CreateCanvas(scene(), "Ads", AdPanel::kSortOrder);
      scene().KeepAcrossScenes(canvas.object());
      adPanel = &canvas.object().AddComponent<AdPanel>();
    }
  }

  // The three calls below work through the facility, so it is initialised first. The banner view
  // is only created here; its ad is loaded by ShowBannerAd.
  Facility().Initialize();
  CreateBannerView();
  CreateInterstitialAd();
  CreateRewardedAd();
}

void AdsManager::OnDestroy() {
  // A manager that is not the instance must not release it.
  if (Instance != this) return;
  ReleaseInstance(this);
  DestroyAd();
  // The ads are destroyed before the pointers are dropped, since another holder of a shared
  // pointer could keep the object alive.
  if (_interstitialAd) _interstitialAd->Destroy();
  if (_rewardedAd) _rewardedAd->Destroy();
  _interstitialAd.reset();
  _rewardedAd.reset();
}

// ---- Banner ----

void AdsManager::ShowBannerAd() {
  Facility().NoteShowRequest(engine::AdFormat::Banner);
  // There is no view after DestroyAd, so it is made again here. An existing view is reused with
  // its handlers still attached.
  if (!_bannerView) CreateBannerView();
  Info("Loading banner ad.");
  _bannerView->LoadAd();
}

void AdsManager::CreateBannerView() {
  Info("Creating banner view");
  if (_bannerView) DestroyAd();
  _bannerView = Facility().CreateBannerView(_BanneradUnitId, engine::AdPosition::Top);
  // A new view has no handlers, and they go on before any load starts, so that even an immediate
  // answer is heard.
  AttachBannerHandlers(*_bannerView);
  Info("Banner view created.");
}

void AdsManager::DestroyAd() {
  if (!_bannerView) return;
  _bannerView->Destroy();
  _bannerView.reset();
}

void AdsManager::AttachBannerHandlers(engine::BannerView& banner) {
  // The view's events may fire after the manager is gone, so the failure handler tests this
  // reference before it touches the manager.
  engine::Ref<AdsManager> self(this);
  banner.onBannerAdLoaded.AddListener(
      [](const std::string& response) { Info("Banner view loaded an ad with response : " + response); });
  banner.onBannerAdLoadFailed.AddListener([self](const std::string& error) {
    Error("Banner view failed to load an ad with error : " + error);
    if (!self) return;
    // Replaces a retry that is still waiting, so repeated failures do not pile up several loads.
    self->StopRoutine(self->bannerRetry_);
    self->bannerRetry_ = self->StartRoutine(self->BannerRetryAfter(kBannerRetrySeconds));
  });
  banner.onAdPaid.AddListener([](const engine::AdValue& value) {
    Info("Banner view paid {} {}.", value.valueMicros, value.currencyCode);
  });
  banner.onAdImpressionRecorded.AddListener([] { Info("Banner view recorded an impression."); });
  banner.onAdClicked.AddListener([] { Info("Banner view was clicked."); });
  banner.onAdFullScreenContentOpened.AddListener([] { Info("Banner view full screen content opened."); });
  banner.onAdFullScreenContentClosed.AddListener([] { Info("Banner view full screen content closed."); });
}

engine::Routine AdsManager::BannerRetryAfter(float seconds) {
  co_await engine::SecondsRealtime{seconds};
  // Cleared before the load, because a failure reported at once would stop the routine held here,
  // which is the one now running.
  bannerRetry_ = {};
  ShowBannerAd();
}

// ---- Reloading full-screen formats ----

void AdsManager::ScheduleReload(FormatState& state, const char* what, void (AdsManager::*create)()) {
  // Counted before the delay is worked out, so the first failure passes 1. A successful load sets
  // the count back to zero.
  ++state.failures;
  float delay = ReloadDelay(state.failures);
  Info("The {} ad will load again in {} s.", what, delay);
  StopRoutine(state.reload);
  // The routine gets the state's address so that it can clear the handle after the wait. The state
  // is a member of this manager, so the address is good only as long as the manager exists.
  state.reload = StartRoutine(ReloadAfter(delay, &state, create));
}

engine::Routine AdsManager::ReloadAfter(float seconds, FormatState* state, void (AdsManager::*create)()) {
  co_await engine::SecondsRealtime{seconds};
  // Must be cleared before the create call, since LoadFullScreen stops the routine stored here and
  // would otherwise stop this one.
  state->reload = {};
  (this->*create)();
}

// ---- Full-screen formats ----

// What differs between the two full-screen formats: the facility's loader,
// where the ad is kept, and the log lines.
template <typename Ad>
struct AdsManager::FullScreenFormat {
  // The pointers to members are bound to an object at each use, so the same constant description
  // serves whichever manager is running.
  void (engine::AdsFacility::*load)(std::string,
                                    std::function<void(std::shared_ptr<Ad>, const std::string&)>);
  std::string AdsManager::*unit;
  std::shared_ptr<Ad> AdsManager::*slot;
  FormatState AdsManager::*state;
  // Called again after a failed load, a closed ad and an ad that failed to open.
  void (AdsManager::*create)();
  const char* what;  // in "will load again"
  const char* loading;
  const char* loadFailed;
  const char* loaded;
  const char* paid;
  const char* impression;
  const char* clicked;
  const char* opened;
  const char* closed;
  const char* showFailed;
};

// The values are matched to the fields by position. The log texts all have the same type, so
// swapping two of them would still compile and print the wrong line.
const AdsManager::FullScreenFormat<engine::InterstitialAd> AdsManager::kInterstitial{
    &engine::AdsFacility::LoadInterstitial,
    &AdsManager::_InteradUnitId,
    &AdsManager::_interstitialAd,
    &AdsManager::interstitial_,
    &AdsManager::CreateInterstitialAd,
    "interstitial",
    "Loading the interstitial ad.",
    "interstitial ad failed to load an ad with error : ",
    "Interstitial ad loaded with response : ",
    "Interstitial ad paid",
    "Interstitial ad recorded an impression.",
    "Interstitial ad was clicked.",
    "Interstitial ad full screen content opened.",
    "Interstitial ad full screen content closed.",
    "Interstitial ad failed to open full screen content with error : ",
};

const AdsManager::FullScreenFormat<engine::RewardedAd> AdsManager::kRewarded{
    &engine::AdsFacility::LoadRewarded,
    &AdsManager::_RewardadUnitId,
    &AdsManager::_rewardedAd,
    &AdsManager::rewarded_,
    &AdsManager::CreateRewardedAd,
    "rewarded",
    "Loading the rewarded ad.",
    "Rewarded ad failed to load an ad with error : ",
    "Rewarded ad loaded with response : ",
    "Rewarded ad paid",
    "Rewarded ad recorded an impression.",
    "Rewarded ad was clicked.",
    "Rewarded ad full screen content opened.",
    "Rewarded Ad full screen content closed.",
    "Rewarded ad failed to open full screen content with error : ",
};

// Discards the current ad and any waiting reload, then asks the facility for a new ad. The answer
// comes through the callback, which either puts the ad in its slot and attaches handlers or
// schedules another try. The callback keeps a reference to the format, so the format must outlive
// the request, as the two static constants do.
template <typename Ad>
void AdsManager::LoadFullScreen(const FullScreenFormat<Ad>& format) {
  FormatState& state = this->*format.state;
  std::shared_ptr<Ad>& slot = this->*format.slot;
  // A reload asked for now makes a scheduled one needless.
  StopRoutine(state.reload);
  state.reload = {};
  if (slot) {
    slot->Destroy();
    slot.reset();
  }
  Info(format.loading);
  // Each load takes the next number. If load 2 starts while load 1 is still open, the answer to
  // load 1 finds 2 in the state and is dropped, so it cannot replace the newer ad or schedule a
  // reload.
  const uint64_t request = ++state.request;
  engine::Ref<AdsManager> self(this);
  (Facility().*format.load)(this->*format.unit,
                            [self, request, &format](std::shared_ptr<Ad> ad, const std::string& error) {
                              // An ad that arrives too late, or after the manager has gone, has no
                              // slot to go to and is destroyed here.
                              if (!self || request != (self.get()->*format.state).request) {
                                if (ad) ad->Destroy();
                                return;
                              }
                              if (!ad) {
                                Error(format.loadFailed + error);
                                self->ScheduleReload(self.get()->*format.state, format.what, format.create);
                                return;
                              }
                              Info(format.loaded + ad->responseInfo());
                              (self.get()->*format.state).failures = 0;
                              // From here on the show methods can find the ad. The slot was
                              // emptied when the load began, so until now they treated the format
                              // as not ready.
                              self.get()->*format.slot = ad;
                              self->AttachFullScreenHandlers(*ad, format);
                            });
}

template <typename Ad>
void AdsManager::AttachFullScreenHandlers(Ad& ad, const FullScreenFormat<Ad>& format) {
  // The ad can outlive the manager through another shared pointer, so the two listeners that load
  // again test this reference. The others only log and need nothing but the format.
  engine::Ref<AdsManager> self(this);
  ad.onAdPaid.AddListener([&format](const engine::AdValue& value) {
    Info("{} {} {}.", format.paid, value.valueMicros, value.currencyCode);
  });
  ad.onAdImpressionRecorded.AddListener([&format] { Info(format.impression); });
  ad.onAdClicked.AddListener([&format] { Info(format.clicked); });
  ad.onAdFullScreenContentOpened.AddListener([&format] { Info(format.opened); });
  // Loading starts at once when the ad closes, with no delay, so that the next one can be ready
  // for the next request.
  ad.onAdFullScreenContentClosed.AddListener([self, &format] {
    Info(format.closed);
    if (self) (self.get()->*format.create)();
  });
  ad.onAdFullScreenContentFailed.AddListener([self, &format](const std::string& error) {
    Error(format.showFailed + error);
    // A failure to open also loads a new ad without waiting. Only a failed load goes through the
    // growing delay.
    if (self) (self.get()->*format.create)();
  });
}

// ---- Interstitial ----

void AdsManager::CreateInterstitialAd() {
  LoadFullScreen(kInterstitial);
}

void AdsManager::ShowInterstitialAd() {
  // Noted before the check, so the request counts even when no ad is ready.
  Facility().NoteShowRequest(engine::AdFormat::Interstitial);
  if (_interstitialAd && _interstitialAd->CanShowAd()) {
    Info("Showing interstitial ad.");
    _interstitialAd->Show();
  } else {
    Error(kNotReadyLine);
  }
}

// ---- Rewarded ----

void AdsManager::CreateRewardedAd() {
  LoadFullScreen(kRewarded);
}

void AdsManager::ShowRewardedAd(RewardType rewardType, float rewardAmount) {
  ShowRewarded(true, rewardType, rewardAmount);
}

void AdsManager::ShowRewardedAd() {
  // With grant false the callback only logs, so the type and amount given here have no effect.
  ShowRewarded(false, RewardType::Coins, 0.0f);
}

void AdsManager::ShowRewarded(bool grant, RewardType rewardType, float rewardAmount) {
  Facility().NoteShowRequest(engine::AdFormat::Rewarded);
  // Without a ready ad the call ends here: nothing is granted, and the caller is not told.
  if (!_rewardedAd || !_rewardedAd->CanShowAd()) return;
  // What is granted comes from the caller's type and amount, copied into the callback. The reward
  // reported by the ad is only logged.
  _rewardedAd->Show([grant, rewardType, rewardAmount](const engine::AdReward& reward) {
    // Earned is earned: the grant does not depend on this manager still being there.
    if (grant) GrantReward(rewardType, rewardAmount);
    Info("Rewarded ad rewarded the user. Type: {}, amount: {}.", reward.type, reward.amount);
  });
}

// ---- Rewards ----

void AdsManager::GrantReward(RewardType rewardType, float rewardAmount) {
  switch (rewardType) {
    case RewardType::SkipTimer:
      // The amount plays no part in this reward.
      Notify(skipTimerListeners);
      break;
    case RewardType::Coins:
      // The amount is in dollars and is rounded to whole cents, so 2.5 adds 250 cents.
      CashLedger::Add(Money::FromDollars(rewardAmount), CashReason::AdReward);
      break;
  }
}

void AdsManager::Notify(std::vector<Listener>& listeners) {
  std::erase_if(listeners, [](const Listener& l) { return !l.owner; });
  // The calls run over a copy, so a listener may register another one without disturbing the loop;
  // the new one is first called at the next notice. The owner is tested again before each call,
  // because an earlier listener may have destroyed it.
  auto copy = listeners;
  for (auto& l : copy)
    if (l.owner) l.fn();
}

void AdsManager::ListenForSkipTimer(engine::Component& owner, std::function<void()> listener) {
  // Owners left behind by earlier scenes go first, so the list does not grow with every load.
  std::erase_if(skipTimerListeners.get(), [](const Listener& l) { return !l.owner; });
  // Nothing checks for an earlier entry, so an owner that registers twice is called twice.
  skipTimerListeners->push_back({&owner, std::move(listener)});
}

}  // namespace game
