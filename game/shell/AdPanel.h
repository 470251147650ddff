#pragma once
// How the local ads look: a banner strip at the top of the screen and, for a
// full-screen ad, a panel over everything with "Advertisement", a countdown
// and a close control. The ads facility tells it what to show; its close
// control ends the ad (a rewarded ad closed early earns nothing).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/Ads.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class AdPanel : public engine::Component, public engine::AdPresenter {
 public:
  // The ads' canvas is above every other: the paused menu, the save notice.
  static constexpr int kSortOrder = 1000;
  // Set by a builder; whatever is left unset is made when the panel is created.
  engine::Ref<engine::SceneObject> bannerStrip;
  engine::Ref<engine::SceneObject> fullScreen;
  engine::Ref<engine::ui::Text> title;
  engine::Ref<engine::ui::Text> countdown;
  engine::Ref<engine::ui::Button> closeButton;

  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

  void ShowBanner(const engine::BannerView& banner) override;
  void HideBanner(const engine::BannerView& banner) override;
  void ShowFullScreen(const engine::ShownAd& ad) override;
  void HideFullScreen() override;

  // The close control.
  void Close();

 private:
  void Build();
  engine::AdsFacility* Facility() const;
};

}  // namespace game
