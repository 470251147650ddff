#pragma once
// A local advertising facility with the shape of a mobile ad service: banner,
// interstitial and rewarded formats, load and show calls, and event callbacks.
// Nothing leaves the machine; "ads" are house panels. A Runtime service:
//
//   auto& ads = engine::Runtime::Current().Get<engine::AdsFacility>();
//   auto banner = ads.CreateBannerView("banner-unit", engine::AdPosition::Top);
//   banner->onBannerAdLoaded.AddListener([](const std::string& response) { ... });
//   banner->LoadAd();                                 // shows itself when loaded
//
//   ads.LoadInterstitial("inter-unit", [](std::shared_ptr<engine::InterstitialAd> ad,
//                                         const std::string& error) { ... });
//   if (ad && ad->CanShowAd()) ad->Show();
//
//   rewarded->Show([](const engine::AdReward& r) { grant(r); });  // only when watched to the end
//
// Every callback and event runs on the main loop (in the Routines stage),
// never inside the call that caused it. A load completes `loadSeconds` of real
// time after the request: with an ad under AdFill::Fill, with the error
// kNoFillError under AdFill::NoFill, and never under AdFill::Off (the facility
// is absent: requests are accepted and nothing comes back).
//
// A shown full-screen ad stays up until it is closed. The game draws it
// through an AdPresenter (a full-screen panel with a countdown and a close
// control that calls CloseShownAd); with no presenter installed nobody can
// close it, so the facility closes it itself once it has been watched.
// Callbacks may run after the object that asked is gone: capture a Ref, not
// a raw pointer, to a component.
// Threads: main thread only; a worker hands a request over through the
// main-thread queue (engine/core/MainThreadQueue.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Runtime;
class AdsFacility;

enum class AdFill { Fill, NoFill, Off };
// "fill", "nofill", "off"; nothing for any other text.
std::optional<AdFill> ParseAdFill(std::string_view text);
const char* AdFillName(AdFill fill);

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* AdFormatName(AdFormat format);

enum class AdPosition { Top, Bottom };

// What an impression earned, in millionths of the currency unit.
struct AdValue {
  int64_t valueMicros = 0;
  std::string currencyCode;
};

// What a rewarded ad grants, as the ad unit is set up.
struct AdReward {
  std::string type;
  double amount = 0;
};

// The error text of a load that found no ad.
inline constexpr const char* kNoFillError = "No ad to show (no fill).";

// The standard banner (320 x 50 at the reference size), at the top or bottom
// of the screen. Each LoadAd requests a fresh ad and replaces one still
// loading; the banner becomes visible when an ad arrives.
class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  Event<const std::string&> onBannerAdLoaded;      // the response description
  Event<const std::string&> onBannerAdLoadFailed;  // the error text
  Event<const AdValue&> onAdPaid;
  Event<> onAdImpressionRecorded;
  Event<> onAdClicked;
  // Never raised by this facility: its banners open nothing full screen.
  Event<> onAdFullScreenContentOpened;
  Event<> onAdFullScreenContentClosed;

  void LoadAd();
  void Show();
  void Hide();
  // Hides the banner, drops a load in flight; no event is raised afterwards.
  void Destroy();
  // As a tap on the banner would.
  void Click();

  bool isLoaded() const { return isLoaded_; }
  bool isVisible() const { return isLoaded_ && !isHidden_ && !isDestroyed_; }
  bool isDestroyed() const { return isDestroyed_; }
  const std::string& adUnitId() const { return adUnitId_; }
  AdPosition position() const { return position_; }
  const std::string& responseInfo() const { return response_; }

 private:
  friend class AdsFacility;
  BannerView(AdsFacility& ads, std::string adUnitId, AdPosition position);
  AdsFacility* ads_;
  std::string adUnitId_;
  AdPosition position_;
  std::string response_;
  uint64_t pendingLoad_ = 0;  // id of the load in flight, 0 when none
  bool isLoaded_ = false, isHidden_ = false, isDestroyed_ = false;
};

// What interstitial and rewarded ads share. An ad is shown at most once.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  virtual ~FullScreenAd() = default;

  Event<const AdValue&> onAdPaid;
  Event<> onAdImpressionRecorded;
  Event<> onAdClicked;
  Event<> onAdFullScreenContentOpened;
  Event<> onAdFullScreenContentClosed;
  Event<const std::string&> onAdFullScreenContentFailed;  // the error text

  // False once shown or destroyed, or while another full-screen ad is up.
  bool CanShowAd() const;
  // Drops the ad; closes it first if it is up. No event is raised afterwards.
  void Destroy();

  AdFormat format() const { return format_; }
  const std::string& adUnitId() const { return adUnitId_; }
  const std::string& responseInfo() const { return response_; }
  bool isDestroyed() const { return isDestroyed_; }
  bool wasShown() const { return wasShown_; }

 protected:
  FullScreenAd(AdsFacility& ads, AdFormat format, std::string adUnitId, std::string response);
  // Shows the ad; a refusal arrives as onAdFullScreenContentFailed.
  void ShowAd(std::function<void(const AdReward&)> onUserEarnedReward);

 private:
  friend class AdsFacility;
  AdsFacility* ads_;
  AdFormat format_;
  std::string adUnitId_;
  std::string response_;
  bool wasShown_ = false, isDestroyed_ = false;
};

class InterstitialAd : public FullScreenAd {
 public:
  void Show() { ShowAd({}); }

 private:
  friend class AdsFacility;
  using FullScreenAd::FullScreenAd;
};

class RewardedAd : public FullScreenAd {
 public:
  // `onUserEarnedReward` runs when the ad has been watched to the end, before
  // the closed event; closing earlier earns nothing.
  void Show(std::function<void(const AdReward&)> onUserEarnedReward) {
    ShowAd(std::move(onUserEarnedReward));
  }
  const AdReward& reward() const { return reward_; }

 private:
  friend class AdsFacility;
  RewardedAd(AdsFacility& ads, std::string adUnitId, std::string response, AdReward reward)
      : FullScreenAd(ads, AdFormat::Rewarded, std::move(adUnitId), std::move(response)),
        reward_(std::move(reward)) {}
  AdReward reward_;
};

// The full-screen ad that is up now.
struct ShownAd {
  AdFormat format;
  std::string adUnitId;
  float watchedSeconds = 0;
  float watchSeconds = 0;  // how long it runs
  bool isWatched = false;  // ran to the end (a rewarded ad has earned its reward)
  float secondsLeft() const { return watchSeconds > watchedSeconds ? watchSeconds - watchedSeconds : 0.0f; }
};

// Draws ads for the game: the banner strip and the full-screen panel. The
// panel reads AdsFacility::shownAd() for its countdown and calls
// CloseShownAd (its close control) and ClickShownAd.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  virtual void ShowBanner(const BannerView& banner) = 0;
  virtual void HideBanner(const BannerView& banner) = 0;
  virtual void ShowFullScreen(const ShownAd& ad) = 0;
  virtual void HideFullScreen() = 0;
};

class AdsFacility {
 public:
  struct Settings {
    float loadSeconds = 0.5f;   // request to loaded (or failed)
    float watchSeconds = 3.0f;  // a full-screen ad's running time
    AdReward reward{"Reward", 1};
    AdValue bannerValue{1200, "USD"};
    AdValue interstitialValue{15000, "USD"};
    AdValue rewardedValue{30000, "USD"};
  };

  explicit AdsFacility(Runtime& runtime);
  ~AdsFacility();
  AdsFacility(const AdsFacility&) = delete;
  AdsFacility& operator=(const AdsFacility&) = delete;

  // The fill of every facility created from now on (the app sets it from --ads).
  static void SetDefaultFill(AdFill fill);
  static AdFill defaultFill();

  void SetFill(AdFill fill) {
    fill_ = fill;
    fillRate_ = 1.0;
  }
  AdFill fill() const { return fill_; }
  // Fills each load with this chance (0 to 1), from draws of the facility's
  // own, so a script fixes what the game's random draws would not.
  void SetFillRate(double rate);
  double fillRate() const { return fillRate_; }
  Settings& settings() { return settings_; }

  // Completes on the main loop; loads do not wait for it.
  void Initialize(std::function<void()> onComplete = {});
  bool isInitialized() const { return isInitialized_; }

  std::shared_ptr<BannerView> CreateBannerView(std::string adUnitId, AdPosition position = AdPosition::Top);
  // `done(ad, "")` with a loaded ad, or `done(nullptr, error)`.
  void LoadInterstitial(std::string adUnitId,
                        std::function<void(std::shared_ptr<InterstitialAd>, const std::string&)> done);
  void LoadRewarded(std::string adUnitId,
                    std::function<void(std::shared_ptr<RewardedAd>, const std::string&)> done);

  // Null means none: unattended full-screen ads then close themselves once watched.
  void SetPresenter(AdPresenter* presenter);
  AdPresenter* presenter() const { return presenter_; }

  // The full-screen ad that is up, if any.
  const ShownAd* shownAd() const { return shown_ ? &shown_->info : nullptr; }
  // The close control; false when no ad is up.
  bool CloseShownAd();
  bool ClickShownAd();

  // Loads requested so far, by format (tests count retries with it).
  int loadRequestCount(AdFormat format) const;
  // Ads put up so far, by format: full-screen ads shown, banners loaded into view.
  int shownCount(AdFormat format) const;
  // Requests to show, by format, whether or not an ad was there to show: the
  // game's ad door notes each one (tests check that a moment asks for an ad).
  void NoteShowRequest(AdFormat format) { ++showRequests_[static_cast<int>(format)]; }
  int showRequestCount(AdFormat format) const { return showRequests_[static_cast<int>(format)]; }

 private:
  friend class BannerView;
  friend class FullScreenAd;
  struct Shown {
    std::shared_ptr<FullScreenAd> ad;  // kept alive while it is up
    ShownAd info;
    std::function<void(const AdReward&)> onReward;
    bool isOpen = false;  // the opened event has been delivered
    int openedFrame = 0;  // watching counts from the frame after
    double openedAt = 0;
  };
  struct Pending {
    double at;
    uint64_t id;
    std::function<void()> fn;
  };

  // Runs fn on the main loop after `delay` seconds of real time.
  uint64_t Post(double delay, std::function<void()> fn);
  void Cancel(uint64_t id);
  void Tick();
  std::string NextResponse(AdFormat format, const std::string& adUnitId);
  void LoadBanner(BannerView& banner);
  // Both full-screen formats load alike; `make` builds the ad of the format.
  void LoadFullScreen(AdFormat format, std::string adUnitId,
                      std::function<std::shared_ptr<FullScreenAd>(const std::string&)> make,
                      std::function<void(std::shared_ptr<FullScreenAd>, const std::string&)> done);
  // The loader's answer handed on as the format's own type (nothing when `done` is empty).
  template <typename Ad>
  static std::function<void(std::shared_ptr<FullScreenAd>, const std::string&)> Typed(
      std::function<void(std::shared_ptr<Ad>, const std::string&)> done) {
    if (!done) return {};
    return [done = std::move(done)](std::shared_ptr<FullScreenAd> ad, const std::string& error) {
      done(std::static_pointer_cast<Ad>(std::move(ad)), error);
    };
  }
  void Show(FullScreenAd& ad, std::function<void(const AdReward&)> onReward);
  // Takes the shown ad down; raises the closed event when `notify`.
  void TakeDown(bool notify);
  bool DrawFill();

  Runtime& runtime_;
  int hookId_ = 0;
  Settings settings_;
  AdFill fill_;
  bool isInitialized_ = false;
  AdPresenter* presenter_ = nullptr;
  std::vector<Pending> pending_;
  uint64_t lastId_ = 0;
  uint64_t servedCount_ = 0;
  int loadRequests_[3] = {};
  int shownCounts_[3] = {};
  int showRequests_[3] = {};
  double fillRate_ = 1.0;
  std::mt19937 fillDraws_{7};
  // Every object handed out, so that they can be cut loose when the facility goes.
  std::vector<std::weak_ptr<BannerView>> banners_;
  std::vector<std::weak_ptr<FullScreenAd>> fullScreenAds_;
  std::optional<Shown> shown_;
};

}  // namespace engine
