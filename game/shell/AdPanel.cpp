/*
 * Presents ads on screen: a banner strip and a full-screen panel with a countdown. On creation the
 * component builds the parts it was not given, hides both and registers as the facility's
 * presenter; from then on the facility calls the show and hide methods. The close button does not
 * hide the panel itself but asks the facility to end the ad. Each update reads the running ad from
 * the facility to refresh the countdown.
 */
#include "game/shell/AdPanel.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Create.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

namespace game {

namespace ui = engine::ui;

engine::AdsFacility* AdPanel::Facility() const {
  // Can be null, for one when no runtime is current, so callers test the result.
  return engine::Runtime::HasCurrent() ? engine::Runtime::Current().Find<engine::AdsFacility>() : nullptr;
}

void AdPanel::Build() {
  engine::Transform& root = transform();
  if (!bannerStrip) {
    ui::Image& strip = ui::CreateImage(root, "Banner", {0.98f, 0.85f, 0.30f, 1.0f}, {320.0f, 50.0f});
    strip.GetComponent<ui::Widget>()->Place(ui::Alignment::Top, {0.0f, 0.0f}, {320.0f, 50.0f});
    ui::CreateText(strip.transform(), "Text", "Packs & Pictures - Ad", 20.0f, ui::Alignment::Center);
    bannerStrip = &strip.object();
  }
  // The title, countdown and button are made only together with the panel, which is why the other
  // methods test these references before use.
  if (!fullScreen) {
    ui::Image& panel = ui::CreatePanel(root, "Advertisement", {0.08f, 0.09f, 0.12f, 1.0f});
    fullScreen = &panel.object();
    ui::Text& heading = ui::CreateText(panel.transform(), "Title", "Advertisement", 56.0f,
                                       ui::Alignment::Center, ui::colors::kWhite);
    heading.GetComponent<ui::Widget>()->Place(ui::Alignment::Center, {0.0f, -80.0f}, {800.0f, 80.0f});
    if (!title) title = &heading;
    ui::Text& seconds =
        ui::CreateText(panel.transform(), "Countdown", "", 32.0f, ui::Alignment::Center, ui::colors::kWhite);
    seconds.GetComponent<ui::Widget>()->Place(ui::Alignment::Center, {0.0f, 10.0f}, {800.0f, 50.0f});
    if (!countdown) countdown = &seconds;
    ui::Button& close = ui::CreateButton(panel.transform(), "Close", "Close", {160.0f, 56.0f});
    close.GetComponent<ui::Widget>()->Place(ui::Alignment::TopRight, {-24.0f, 24.0f}, {160.0f, 56.0f});
    if (!closeButton) closeButton = &close;
  }
}

void AdPanel::OnCreate() {
  // Comes first, because the listener and the hiding below need the parts it makes.
  Build();
  if (closeButton) {
    engine::Ref<AdPanel> self(this);
    closeButton->onClick.AddListener([self] {
      if (self) self->Close();
    });
  }
  if (bannerStrip) bannerStrip->SetActive(false);
  if (fullScreen) fullScreen->SetActive(false);
  // The facility may not exist yet this early in the run.
  if (engine::Runtime::HasCurrent()) engine::Runtime::Current().Get<engine::AdsFacility>().SetPresenter(this);
}

void AdPanel::OnDestroy() {
  // Another panel may have registered since, and its registration must not be cleared by this one.
  if (auto* ads = Facility(); ads && ads->presenter() == this) ads->SetPresenter(nullptr);
}

void AdPanel::OnUpdate() {
  auto* ads = Facility();
  const engine::ShownAd* shown = ads ? ads->shownAd() : nullptr;
  if (!shown || !countdown) return;
  // The time is rounded up, so 4.2 s left reads 5, and 0 does not appear while time remains.
  if (!shown->isWatched)
    countdown->text = fmt::format("Ends in {} s", static_cast<int>(std::ceil(shown->secondsLeft())));
  else
    countdown->text = shown->format == engine::AdFormat::Rewarded ? "Reward earned" : "Thanks for watching";
}

void AdPanel::ShowBanner(const engine::BannerView&) {
  if (bannerStrip) bannerStrip->SetActive(true);
}

void AdPanel::HideBanner(const engine::BannerView&) {
  if (bannerStrip) bannerStrip->SetActive(false);
}

void AdPanel::ShowFullScreen(const engine::ShownAd&) {
  if (fullScreen) fullScreen->SetActive(true);
  // Sets the countdown now instead of at the next update, if the facility already reports the ad
  // as shown.
  OnUpdate();
}

void AdPanel::HideFullScreen() {
  if (fullScreen) fullScreen->SetActive(false);
}

void AdPanel::Close() {
  if (auto* ads = Facility()) ads->CloseShownAd();
}

}  // namespace game
