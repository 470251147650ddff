/*
 * Simulates an ad service on the game's main loop. Loads, shows, clicks and closes turn into
 * closures that Post queues with a due time in unscaled seconds, and Tick, hooked to the Routines
 * stage, runs the due ones and then advances the ad being watched. Banners and full-screen ads
 * point back at the facility with a raw pointer, while the facility tracks them through weak
 * references; only shown_ owns an ad, for as long as it is up. Listeners may destroy an object in
 * the middle of an event sequence, so the closures check isDestroyed_ again between events.
 */
#include "engine/services/Ads.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Slack in seconds for the comparisons in Tick, so a time that rounding leaves a hair short counts
// now instead of one frame late.
constexpr double kTimeEpsilon = 1e-6;
// Copied by the constructor, so changing it leaves existing facilities as they are.
AdFill g_defaultFill = AdFill::Fill;
}  // namespace

std::optional<AdFill> ParseAdFill(std::string_view text) {
  if (text == "fill") return AdFill::Fill;
  if (text == "nofill") return AdFill::NoFill;
  if (text == "off") return AdFill::Off;
  return std::nullopt;
}

const char* AdFillName(AdFill fill) {
  switch (fill) {
    case AdFill::Fill:
      return "fill";
    case AdFill::NoFill:
      return "nofill";
    case AdFill::Off:
      return "off";
  }
  return "?";
}

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
  }
  return "?";
}

// ---- BannerView ----

BannerView::BannerView(AdsFacility& ads, std::string adUnitId, AdPosition position)
    : ads_(&ads), adUnitId_(std::move(adUnitId)), position_(position) {}

void BannerView::LoadAd() {
  if (isDestroyed_ || !ads_) {
    Log::Warning("A banner that was destroyed cannot load an ad");
    return;
  }
  ads_->LoadBanner(*this);
}

void BannerView::Show() {
  if (isDestroyed_ || !ads_ || !isHidden_) return;
  isHidden_ = false;
  // A banner not loaded yet only has its flag cleared here; the load's own closure draws it on
  // arrival.
  if (isLoaded_ && ads_->presenter_) ads_->presenter_->ShowBanner(*this);
}

void BannerView::Hide() {
  if (isDestroyed_ || !ads_ || isHidden_) return;
  // Read before the flag changes, because isVisible() depends on isHidden_ and would be false
  // afterwards.
  bool wasVisible = isVisible();
  isHidden_ = true;
  if (wasVisible && ads_->presenter_) ads_->presenter_->HideBanner(*this);
}

void BannerView::Destroy() {
  if (isDestroyed_) return;
  bool wasVisible = isVisible();
  isDestroyed_ = true;
  if (!ads_) return;
  ads_->Cancel(pendingLoad_);
  pendingLoad_ = 0;
  if (wasVisible && ads_->presenter_) ads_->presenter_->HideBanner(*this);
}

void BannerView::Click() {
  if (!isVisible() || !ads_) return;
  std::weak_ptr<BannerView> weak = weak_from_this();
  ads_->Post(0, [weak] {
    if (auto self = weak.lock(); self && !self->isDestroyed_) self->onAdClicked.Invoke();
  });
}

// ---- FullScreenAd ----

FullScreenAd::FullScreenAd(AdsFacility& ads, AdFormat format, std::string adUnitId, std::string response)
    : ads_(&ads), format_(format), adUnitId_(std::move(adUnitId)), response_(std::move(response)) {}

bool FullScreenAd::CanShowAd() const {
  // shown_ is set as soon as a show is accepted, before the ad opens, so a second ad asked for in
  // the same frame is refused too.
  return ads_ && !wasShown_ && !isDestroyed_ && !ads_->shown_;
}

void FullScreenAd::ShowAd(std::function<void(const AdReward&)> onUserEarnedReward) {
  if (isDestroyed_ || !ads_) {
    Log::Warning("An ad that was destroyed cannot be shown");
    return;
  }
  ads_->Show(*this, std::move(onUserEarnedReward));
}

void FullScreenAd::Destroy() {
  if (isDestroyed_) return;
  isDestroyed_ = true;
  // shown_ may hold the last reference to this ad, so nothing after TakeDown may touch a member.
  if (ads_ && ads_->shown_ && ads_->shown_->ad.get() == this) ads_->TakeDown(/*notify=*/false);
}

// ---- AdsFacility ----

AdsFacility::AdsFacility(Runtime& runtime) : runtime_(runtime), fill_(g_defaultFill) {
  hookId_ = runtime_.AddStageHook(Stage::Routines, [this] { Tick(); });
}

AdsFacility::~AdsFacility() {
  // The hook captures a raw this, so it has to go before the facility does.
  runtime_.RemoveStageHook(hookId_);
  // Objects the game still holds outlive us; they turn inert.
  for (auto& weak : banners_)
    if (auto banner = weak.lock()) banner->ads_ = nullptr;
  for (auto& weak : fullScreenAds_)
    if (auto ad = weak.lock()) ad->ads_ = nullptr;
}

void AdsFacility::SetDefaultFill(AdFill fill) {
  g_defaultFill = fill;
}
AdFill AdsFacility::defaultFill() {
  return g_defaultFill;
}

uint64_t AdsFacility::Post(double delay, std::function<void()> fn) {
  // Ids start at 1, which leaves 0 free to mean that no load is in flight.
  uint64_t id = ++lastId_;
  pending_.push_back({runtime_.unscaledTime + std::max(delay, 0.0), id, std::move(fn)});
  return id;
}

void AdsFacility::Cancel(uint64_t id) {
  if (id == 0) return;
  // Work that Tick has already moved to its due list is out of reach here, so the closures still
  // have to check for destruction themselves.
  std::erase_if(pending_, [id](const Pending& p) { return p.id == id; });
}

void AdsFacility::Tick() {
  const double now = runtime_.unscaledTime + kTimeEpsilon;
  // Only what is due now, in the order it was posted; what these calls post
  // waits for the next frame.
  std::vector<Pending> due;
  // Due entries leave pending_ before any of them runs, since a callback may Post or Cancel and so
  // change the vector under a live iterator.
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->at <= now) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& p : due) p.fn();

  // The ad opens in the loop above, so the frame test keeps its opening frame from counting, even
  // with a running time of 0.
  if (shown_ && shown_->isOpen && !shown_->info.isWatched && runtime_.frameCount > shown_->openedFrame) {
    // From time stamps, not a running sum: a float sum of frame times falls short.
    shown_->info.watchedSeconds = static_cast<float>(runtime_.unscaledTime - shown_->openedAt);
    if (shown_->info.watchedSeconds + kTimeEpsilon >= shown_->info.watchSeconds) {
      // Cuts off the overshoot: an ad of 3 seconds seen at 3.01 reads exactly 3, and secondsLeft()
      // gives 0.
      shown_->info.watchedSeconds = shown_->info.watchSeconds;
      shown_->info.isWatched = true;
      // The reward callback may close the ad and reset shown_, so the ad and the callback are both
      // moved or copied into locals first.
      std::shared_ptr<FullScreenAd> ad = shown_->ad;
      if (shown_->onReward) {
        auto grant = std::move(shown_->onReward);
        // The cast holds because Show stores onReward only for the Rewarded format.
        const AdReward reward = static_cast<RewardedAd&>(*ad).reward();
        grant(reward);
      }
    }
  }
  // Nobody can press close on a panel that is not drawn (none was installed,
  // or it went away while the ad was up).
  if (!presenter_ && shown_ && shown_->isOpen && shown_->info.isWatched) TakeDown(/*notify=*/true);
}

void AdsFacility::Initialize(std::function<void()> onComplete) {
  Post(0, [this, done = std::move(onComplete)] {
    isInitialized_ = true;
    if (done) done();
  });
}

std::string AdsFacility::NextResponse(AdFormat format, const std::string& adUnitId) {
  // One counter serves all formats: a banner followed by a rewarded ad gives #1 and #2.
  return fmt::format("local {} ad #{} for unit \"{}\"", AdFormatName(format), ++servedCount_, adUnitId);
}

std::shared_ptr<BannerView> AdsFacility::CreateBannerView(std::string adUnitId, AdPosition position) {
  // Uses new because the constructor is private and std::make_shared could not reach it.
  std::shared_ptr<BannerView> banner(new BannerView(*this, std::move(adUnitId), position));
  std::erase_if(banners_, [](const std::weak_ptr<BannerView>& w) { return w.expired(); });
  banners_.push_back(banner);
  return banner;
}

bool AdsFacility::DrawFill() {
  if (fill_ != AdFill::Fill) return false;
  if (fillRate_ >= 1.0) return true;
  // Draws lie in [0, 1), so a rate of 0 never fills and 0.25 fills on draws below 0.25. The
  // generator has a fixed seed, so the same series of draws gives the same results on each run.
  return std::uniform_real_distribution<double>(0.0, 1.0)(fillDraws_) < fillRate_;
}

void AdsFacility::SetFillRate(double rate) {
  // DrawFill looks at the rate only under Fill, so a rate set under NoFill or Off would otherwise
  // have no effect.
  fill_ = AdFill::Fill;
  fillRate_ = std::clamp(rate, 0.0, 1.0);
}

int AdsFacility::shownCount(AdFormat format) const {
  return shownCounts_[static_cast<int>(format)];
}

void AdsFacility::LoadBanner(BannerView& banner) {
  ++loadRequests_[static_cast<int>(AdFormat::Banner)];
  // A new request replaces one still in flight.
  Cancel(banner.pendingLoad_);
  banner.pendingLoad_ = 0;
  if (fill_ == AdFill::Off) return;
  std::weak_ptr<BannerView> weak = banner.weak_from_this();
  const bool emptyUnit = banner.adUnitId_.empty();
  // An empty unit id skips the load time and fails at the next Tick.
  banner.pendingLoad_ = Post(emptyUnit ? 0.0 : settings_.loadSeconds, [this, weak, emptyUnit] {
    auto self = weak.lock();
    if (!self || self->isDestroyed_) return;
    // Cleared before any event, so a listener that calls LoadAd again keeps the id of its new
    // request.
    self->pendingLoad_ = 0;
    // The fill may have changed while the load was waiting; a switch to Off drops it silently.
    if (fill_ == AdFill::Off) return;
    // An empty unit id uses up no random draw. A failed reload leaves isLoaded_ alone, so a banner
    // already on screen stays there.
    if (emptyUnit || !DrawFill()) {
      self->onBannerAdLoadFailed.Invoke(emptyUnit ? "The ad unit id is empty." : kNoFillError);
      return;
    }
    // A reload of a visible banner does not call ShowBanner again, and a hidden one waits for
    // Show.
    const bool wasVisible = self->isVisible();
    self->isLoaded_ = true;
    ++shownCounts_[static_cast<int>(AdFormat::Banner)];
    self->response_ = NextResponse(AdFormat::Banner, self->adUnitId_);
    if (!wasVisible && self->isVisible() && presenter_) presenter_->ShowBanner(*self);
    self->onBannerAdLoaded.Invoke(self->response_);
    if (self->isDestroyed_) return;
    self->onAdImpressionRecorded.Invoke();
    if (self->isDestroyed_) return;
    self->onAdPaid.Invoke(settings_.bannerValue);
  });
}

void AdsFacility::LoadFullScreen(
    AdFormat format, std::string adUnitId,
    std::function<std::shared_ptr<FullScreenAd>(const std::string&)> make,
    std::function<void(std::shared_ptr<FullScreenAd>, const std::string&)> done) {
  ++loadRequests_[static_cast<int>(format)];
  // Typed turns an empty callback into an empty function, so the test on done also covers the
  // typed loaders.
  if (fill_ == AdFill::Off || !done) return;
  const bool emptyUnit = adUnitId.empty();
  Post(emptyUnit ? 0.0 : settings_.loadSeconds,
       [this, unit = std::move(adUnitId), make = std::move(make), done = std::move(done), emptyUnit] {
         if (fill_ == AdFill::Off) return;
         if (emptyUnit || !DrawFill()) {
           done(nullptr, emptyUnit ? "The ad unit id is empty." : kNoFillError);
           return;
         }
         std::shared_ptr<FullScreenAd> ad = make(unit);
         std::erase_if(fullScreenAds_, [](const std::weak_ptr<FullScreenAd>& w) { return w.expired(); });
         // Registered before done runs, so the destructor can reach the ad however long the game
         // keeps it.
         fullScreenAds_.push_back(ad);
         done(ad, "");
       });
}

void AdsFacility::LoadInterstitial(
    std::string adUnitId, std::function<void(std::shared_ptr<InterstitialAd>, const std::string&)> done) {
  LoadFullScreen(
      AdFormat::Interstitial, std::move(adUnitId),
      [this](const std::string& unit) {
        return std::shared_ptr<FullScreenAd>(new InterstitialAd(*this, AdFormat::Interstitial, unit,
                                                                NextResponse(AdFormat::Interstitial, unit)));
      },
      Typed(std::move(done)));
}

void AdsFacility::LoadRewarded(std::string adUnitId,
                               std::function<void(std::shared_ptr<RewardedAd>, const std::string&)> done) {
  LoadFullScreen(
      AdFormat::Rewarded, std::move(adUnitId),
      [this](const std::string& unit) {
        // The reward is copied into the ad here, so later changes to the settings affect only ads
        // loaded afterwards.
        return std::shared_ptr<FullScreenAd>(
            new RewardedAd(*this, unit, NextResponse(AdFormat::Rewarded, unit), settings_.reward));
      },
      Typed(std::move(done)));
}

void AdsFacility::Show(FullScreenAd& ad, std::function<void(const AdReward&)> onReward) {
  std::shared_ptr<FullScreenAd> self = ad.shared_from_this();
  // ShowAd has already turned away destroyed ads, which leaves two reasons for a refusal: shown
  // before, or another ad is up.
  if (!ad.CanShowAd()) {
    std::string why = ad.wasShown_ ? "This ad has already been shown." : "Another full-screen ad is showing.";
    std::weak_ptr<FullScreenAd> weak = self;
    Post(0, [weak, why] {
      if (auto a = weak.lock(); a && !a->isDestroyed_) a->onAdFullScreenContentFailed.Invoke(why);
    });
    return;
  }
  // Both the flag and shown_ are set right away, while opening waits for the next Tick; this
  // closes the gap in which a second show could get in.
  ad.wasShown_ = true;
  ++shownCounts_[static_cast<int>(ad.format())];
  Shown shown;
  shown.ad = self;
  shown.info.format = ad.format_;
  shown.info.adUnitId = ad.adUnitId_;
  shown.info.watchSeconds = settings_.watchSeconds;
  if (ad.format_ == AdFormat::Rewarded) shown.onReward = std::move(onReward);
  shown_ = std::move(shown);
  Post(0, [this, self] {
    // Comparing the ad matters as well: this one may have been closed and another accepted before
    // the closure ran.
    if (!shown_ || shown_->ad != self) return;  // taken down before it opened
    shown_->isOpen = true;
    shown_->openedFrame = runtime_.frameCount;
    shown_->openedAt = runtime_.unscaledTime;
    if (presenter_) presenter_->ShowFullScreen(shown_->info);
    self->onAdFullScreenContentOpened.Invoke();
    // Only destruction stops the sequence; if a listener merely closes the ad, the impression and
    // paid events still follow.
    if (self->isDestroyed_) return;
    self->onAdImpressionRecorded.Invoke();
    if (self->isDestroyed_) return;
    const AdValue& value =
        self->format_ == AdFormat::Rewarded ? settings_.rewardedValue : settings_.interstitialValue;
    self->onAdPaid.Invoke(value);
  });
}

void AdsFacility::TakeDown(bool notify) {
  if (!shown_) return;
  std::shared_ptr<FullScreenAd> ad = shown_->ad;
  const bool wasOpen = shown_->isOpen;
  // Reset before the presenter is called, so shownAd() is already null inside HideFullScreen.
  shown_.reset();
  if (wasOpen && presenter_) presenter_->HideFullScreen();
  if (!notify) return;
  // Holds the ad strongly, since shown_ has let go of it and the closed event must still reach its
  // listeners.
  Post(0, [ad] {
    if (!ad->isDestroyed_) ad->onAdFullScreenContentClosed.Invoke();
  });
}

void AdsFacility::SetPresenter(AdPresenter* presenter) {
  if (presenter_ == presenter) return;
  // Not owned: a presenter must be replaced or set to null before it is destroyed.
  presenter_ = presenter;
  if (!presenter_) return;
  // Whatever is up already is drawn by the newcomer.
  for (auto& weak : banners_)
    if (auto banner = weak.lock(); banner && banner->isVisible()) presenter_->ShowBanner(*banner);
  // An ad still waiting to open is left out; the closure in Show draws it with whichever presenter
  // is installed then.
  if (shown_ && shown_->isOpen) presenter_->ShowFullScreen(shown_->info);
}

bool AdsFacility::CloseShownAd() {
  if (!shown_) return false;
  // An unearned reward callback is dropped along with shown_, so closing early grants nothing.
  TakeDown(/*notify=*/true);
  return true;
}

bool AdsFacility::ClickShownAd() {
  if (!shown_ || !shown_->isOpen) return false;
  std::weak_ptr<FullScreenAd> weak = shown_->ad;
  Post(0, [weak] {
    if (auto a = weak.lock(); a && !a->isDestroyed_) a->onAdClicked.Invoke();
  });
  return true;
}

int AdsFacility::loadRequestCount(AdFormat format) const {
  return loadRequests_[static_cast<int>(format)];
}

}  // namespace engine
