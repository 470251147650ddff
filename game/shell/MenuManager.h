#pragma once
// The main menu: the mode selection, exit and rate-us panels, and the
// free-coins rewarded ad.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"

namespace game {

class MenuManager : public engine::Component, public engine::SingleInstance<MenuManager> {
 public:
  engine::Ref<engine::SceneObject> modeSelectionPanel;
  engine::Ref<engine::SceneObject> exitPanel;
  engine::Ref<engine::SceneObject> rateUsPanel;
  // The game's store page; a setting.
  std::string rateUsLink = "https://packs-pictures.example/rate";

  void OnCreate() override { ClaimInstance(this, engine::Duplicate::RemoveObject); }
  void OnDestroy() override { ReleaseInstance(this); }
  void OnEnable() override;

  void ShowModeSelection();
  void ShowExitPanel();
  void ShowRateUsPanel();
  void HideAll();
  void RateUs();
  void ExitGame();
  void WatchAdFreeCoins();
  void UpdatePlayerTopBar();

 private:
  void HideAllPanels();
};

}  // namespace game
