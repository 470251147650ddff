/*
 * Turns a choice of mode into a scene load, through the loading screen where one is set and
 * directly otherwise. The card shop has one fixed scene; the other two modes pick theirs by the
 * stored tutorial flag and stop with a notice when that scene is absent.
 */
#include "game/shell/ModeSelectionManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/shell/AdsManager.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameAnalytics.h"
#include "game/shell/LoadingManager.h"
#include "game/shell/PlayerPrefManager.h"

namespace game {
namespace {

void Interstitial() {
  if (AdsManager::Instance) AdsManager::Instance->ShowInterstitialAd();
}

}  // namespace

// True means the scene is missing and the caller must stop. The notice text is optional; the log
// line is written regardless.
bool ModeSelectionManager::ShowNoticeIfMissing(const std::string& sceneName) {
  if (engine::Runtime::SceneExists(sceneName)) return false;
  if (noticeText) {
    noticeText->text = "The studio opens soon";
    noticeText->object().SetActive(true);
  }
  engine::Log::Info("The studio opens soon");
  return true;
}

void ModeSelectionManager::Load(const std::string& sceneName) {
  if (loadingManager)
    loadingManager->LoadScene(sceneName);
  else
    engine::Runtime::Current().LoadScene(sceneName);
}

void ModeSelectionManager::LoadTradingCardMode() {
  if (GameAnalytics::Instance) GameAnalytics::Instance->LogModeEvent(0);
  Interstitial();
  Load("Shop Gameplay");
}

void ModeSelectionManager::LoadMovieProductionMode() {
  const int played = PlayerPrefManager::GetIsTutorialPlayed();
  const std::string target = played != 0 ? "Gameplay" : "Movie Set";
  // Tested before the event and the ad, so a missing scene shows no ad and counts no mode start.
  if (ShowNoticeIfMissing(target)) return;
  if (GameAnalytics::Instance) GameAnalytics::Instance->LogModeEvent(1);
  Interstitial();
  engine::Log::Info("GetIsTutorialPlayed: {}", played);
  Load(target);
}

void ModeSelectionManager::LoadSuperMarketMode() {
  if (AudioManager::Instance) AudioManager::Instance->PlayButtonClickSound();
  const int played = PlayerPrefManager::GetIsTutorialPlayed();
  // Reads the same flag as the movie mode: 0 leads to "Gameplay Tutorial", 1 to the shared
  // "Gameplay".
  const std::string target = played != 0 ? "Gameplay" : "Gameplay Tutorial";
  if (ShowNoticeIfMissing(target)) return;
  engine::Log::Info("GetIsTutorialPlayed: {}", played);
  Load(target);
}

}  // namespace game
