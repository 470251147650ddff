/*
 * Switches between the menu's panels and passes its other buttons on to the ads, the link opener
 * and the runtime. Each panel opens the same way: click sound, hide all three, show one, so these
 * methods leave no two up together.
 */
#include "game/shell/MenuManager.h"

#include "engine/core/Runtime.h"
#include "engine/services/Application.h"
#include "game/shell/AdsManager.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameAnalytics.h"
#include "game/shell/TopBar.h"

namespace game {
namespace {

void Click() {
  if (AudioManager::Instance) AudioManager::Instance->PlayButtonClickSound();
}

}  // namespace

void MenuManager::OnEnable() {
  if (AdsManager::Instance) AdsManager::Instance->ShowBannerAd();
  HideAllPanels();
}

void MenuManager::HideAllPanels() {
  // Goes over pointers to the references and tests each one, so a panel left unset is skipped.
  for (auto* panel : {&modeSelectionPanel, &exitPanel, &rateUsPanel})
    if (*panel) (*panel)->SetActive(false);
}

void MenuManager::HideAll() { HideAllPanels(); }

void MenuManager::ShowModeSelection() {
  Click();
  if (GameAnalytics::Instance) GameAnalytics::Instance->LogPlayEvent();
  HideAllPanels();
  if (modeSelectionPanel) modeSelectionPanel->SetActive(true);
}

void MenuManager::ShowExitPanel() {
  Click();
  HideAllPanels();
  if (exitPanel) exitPanel->SetActive(true);
}

void MenuManager::ShowRateUsPanel() {
  Click();
  HideAllPanels();
  if (rateUsPanel) rateUsPanel->SetActive(true);
}

void MenuManager::RateUs() { engine::Application::OpenLink(rateUsLink); }

void MenuManager::ExitGame() { engine::Runtime::Current().RequestQuit(); }

void MenuManager::WatchAdFreeCoins() {
  // Without an ads manager the button does nothing, and no refresh is scheduled.
  if (!AdsManager::Instance) return;
  AdsManager::Instance->ShowRewardedAd(RewardType::Coins, 50);
  Invoke(0.5f, [this] { UpdatePlayerTopBar(); });
}

void MenuManager::UpdatePlayerTopBar() {
  if (TopBar::Instance) TopBar::Instance->UpdatePlayerCash();
}

}  // namespace game
