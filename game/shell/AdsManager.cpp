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
  scene().KeepAcrossScenes(object());

  if (!adPanel && createAdPanel) {
    if (auto* kept = scene().FindObjectOfType<AdPanel>(true)) {
      adPanel = kept;
    } else {
      auto& canvas = engine::ui::CreateCanvas(scene(), "Ads", 1000);
      scene().KeepAcrossScenes(canvas.object());
      adPanel = &canvas.object().AddComponent<AdPanel>();
    }
  }

  Facility().Initialize();
  CreateBannerView();
  CreateInterstitialAd();
  CreateRewardedAd();
}

void AdsManager::OnDestroy() {
  if (Instance != this) return;
  ReleaseInstance(this);
  DestroyAd();
  if (_interstitialAd) _interstitialAd->Destroy();
  if (_rewardedAd) _rewardedAd->Destroy();
  _interstitialAd.reset();
  _rewardedAd.reset();
}

// ---- Banner ----

void AdsManager::ShowBannerAd() {
  Facility().NoteShowRequest(engine::AdFormat::Banner);
  if (!_bannerView) CreateBannerView();
  Info("Loading banner ad.");
  _bannerView->LoadAd();
}

void AdsManager::CreateBannerView() {
  Info("Creating banner view");
  if (_bannerView) DestroyAd();
  _bannerView = Facility().CreateBannerView(_BanneradUnitId, engine::AdPosition::Top);
  AttachBannerHandlers(*_bannerView);
  Info("Banner view created.");
}

void AdsManager::DestroyAd() {
  if (!_bannerView) return;
  _bannerView->Destroy();
  _bannerView.reset();
}

void AdsManager::AttachBannerHandlers(engine::BannerView& banner) {
  engine::Ref<AdsManager> self(this);
  banner.onBannerAdLoaded.AddListener(
      [](const std::string& response) { Info("Banner view loaded an ad with response : " + response); });
  banner.onBannerAdLoadFailed.AddListener([self](const std::string& error) {
    Error("Banner view failed to load an ad with error : " + error);
    if (!self) return;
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
  bannerRetry_ = {};
  ShowBannerAd();
}

// ---- Reloading full-screen formats ----

void AdsManager::ScheduleReload(FormatState& state, const char* what, void (AdsManager::*create)()) {
  ++state.failures;
  float delay = ReloadDelay(state.failures);
  Info("The {} ad will load again in {} s.", what, delay);
  StopRoutine(state.reload);
  state.reload = StartRoutine(ReloadAfter(delay, &state, create));
}

engine::Routine AdsManager::ReloadAfter(float seconds, FormatState* state, void (AdsManager::*create)()) {
  co_await engine::SecondsRealtime{seconds};
  state->reload = {};
  (this->*create)();
}

// ---- Interstitial ----

void AdsManager::CreateInterstitialAd() {
  // A reload asked for now makes a scheduled one needless.
  StopRoutine(interstitial_.reload);
  interstitial_.reload = {};
  if (_interstitialAd) {
    _interstitialAd->Destroy();
    _interstitialAd.reset();
  }
  Info("Loading the interstitial ad.");
  const uint64_t request = ++interstitial_.request;
  engine::Ref<AdsManager> self(this);
  Facility().LoadInterstitial(
      _InteradUnitId, [self, request](std::shared_ptr<engine::InterstitialAd> ad, const std::string& error) {
        if (!self || request != self->interstitial_.request) {
          if (ad) ad->Destroy();
          return;
        }
        if (!ad) {
          Error("interstitial ad failed to load an ad with error : " + error);
          self->ScheduleReload(self->interstitial_, "interstitial", &AdsManager::CreateInterstitialAd);
          return;
        }
        Info("Interstitial ad loaded with response : " + ad->responseInfo());
        self->interstitial_.failures = 0;
        self->_interstitialAd = ad;
        self->AttachInterstitialHandlers(*ad);
      });
}

void AdsManager::ShowInterstitialAd() {
  Facility().NoteShowRequest(engine::AdFormat::Interstitial);
  if (_interstitialAd && _interstitialAd->CanShowAd()) {
    Info("Showing interstitial ad.");
    _interstitialAd->Show();
  } else {
    Error(kNotReadyLine);
  }
}

void AdsManager::AttachInterstitialHandlers(engine::InterstitialAd& ad) {
  engine::Ref<AdsManager> self(this);
  ad.onAdPaid.AddListener([](const engine::AdValue& value) {
    Info("Interstitial ad paid {} {}.", value.valueMicros, value.currencyCode);
  });
  ad.onAdImpressionRecorded.AddListener([] { Info("Interstitial ad recorded an impression."); });
  ad.onAdClicked.AddListener([] { Info("Interstitial ad was clicked."); });
  ad.onAdFullScreenContentOpened.AddListener([] { Info("Interstitial ad full screen content opened."); });
  ad.onAdFullScreenContentClosed.AddListener([self] {
    Info("Interstitial ad full screen content closed.");
    if (self) self->CreateInterstitialAd();
  });
  ad.onAdFullScreenContentFailed.AddListener([self](const std::string& error) {
    Error("Interstitial ad failed to open full screen content with error : " + error);
    if (self) self->CreateInterstitialAd();
  });
}

// ---- Rewarded ----

void AdsManager::CreateRewardedAd() {
  StopRoutine(rewarded_.reload);
  rewarded_.reload = {};
  if (_rewardedAd) {
    _rewardedAd->Destroy();
    _rewardedAd.reset();
  }
  Info("Loading the rewarded ad.");
  const uint64_t request = ++rewarded_.request;
  engine::Ref<AdsManager> self(this);
  Facility().LoadRewarded(
      _RewardadUnitId, [self, request](std::shared_ptr<engine::RewardedAd> ad, const std::string& error) {
        if (!self || request != self->rewarded_.request) {
          if (ad) ad->Destroy();
          return;
        }
        if (!ad) {
          Error("Rewarded ad failed to load an ad with error : " + error);
          self->ScheduleReload(self->rewarded_, "rewarded", &AdsManager::CreateRewardedAd);
          return;
        }
        Info("Rewarded ad loaded with response : " + ad->responseInfo());
        self->rewarded_.failures = 0;
        self->_rewardedAd = ad;
        self->AttachRewardedHandlers(*ad);
      });
}

void AdsManager::ShowRewardedAd(RewardType rewardType, float rewardAmount) {
  ShowRewarded(true, rewardType, rewardAmount);
}

void AdsManager::ShowRewardedAd() {
  ShowRewarded(false, RewardType::Coins, 0.0f);
}

void AdsManager::ShowRewarded(bool grant, RewardType rewardType, float rewardAmount) {
  Facility().NoteShowRequest(engine::AdFormat::Rewarded);
  if (!_rewardedAd || !_rewardedAd->CanShowAd()) return;
  _rewardedAd->Show([grant, rewardType, rewardAmount](const engine::AdReward& reward) {
    // Earned is earned: the grant does not depend on this manager still being there.
    if (grant) GrantReward(rewardType, rewardAmount);
    Info("Rewarded ad rewarded the user. Type: {}, amount: {}.", reward.type, reward.amount);
  });
}

void AdsManager::AttachRewardedHandlers(engine::RewardedAd& ad) {
  engine::Ref<AdsManager> self(this);
  ad.onAdPaid.AddListener([](const engine::AdValue& value) {
    Info("Rewarded ad paid {} {}.", value.valueMicros, value.currencyCode);
  });
  ad.onAdImpressionRecorded.AddListener([] { Info("Rewarded ad recorded an impression."); });
  ad.onAdClicked.AddListener([] { Info("Rewarded ad was clicked."); });
  ad.onAdFullScreenContentOpened.AddListener([] { Info("Rewarded ad full screen content opened."); });
  ad.onAdFullScreenContentClosed.AddListener([self] {
    Info("Rewarded Ad full screen content closed.");
    if (self) self->CreateRewardedAd();
  });
  ad.onAdFullScreenContentFailed.AddListener([self](const std::string& error) {
    Error("Rewarded ad failed to open full screen content with error : " + error);
    if (self) self->CreateRewardedAd();
  });
}

// ---- Rewards ----

void AdsManager::GrantReward(RewardType rewardType, float rewardAmount) {
  switch (rewardType) {
    case RewardType::SkipTimer:
      Notify(skipTimerListeners);
      break;
    case RewardType::Coins:
      CashLedger::Add(Money::FromDollars(rewardAmount), CashReason::AdReward);
      break;
  }
}

void AdsManager::Notify(std::vector<Listener>& listeners) {
  std::erase_if(listeners, [](const Listener& l) { return !l.owner; });
  auto copy = listeners;
  for (auto& l : copy)
    if (l.owner) l.fn();
}

void AdsManager::ListenForSkipTimer(engine::Component& owner, std::function<void()> listener) {
  // Owners left behind by earlier scenes go first, so the list does not grow with every load.
  std::erase_if(skipTimerListeners.get(), [](const Listener& l) { return !l.owner; });
  skipTimerListeners->push_back({&owner, std::move(listener)});
}

}  // namespace game
