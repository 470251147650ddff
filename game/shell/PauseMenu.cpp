#include "game/shell/PauseMenu.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/TouchControls.h"
#include "engine/services/Ads.h"
#include "engine/ui/Canvas.h"
#include "game/shell/AdsManager.h"
#include "game/shell/AudioManager.h"
#include "game/shell/LoadingManager.h"
#include "game/shell/PointerLock.h"

namespace game {

void PauseMenu::OnStart() {
  if (pauseMenuUI) pauseMenuUI->SetActive(false);
}

void PauseMenu::OnUpdate() {
  if (!engine::TouchControls::GetKeyDown(engine::Key::Escape) || (escapeTaken && escapeTaken())) return;
  // A full-screen ad holds the screen: Escape does not open the menu (or
  // close a panel) under it.
  if (auto* ads = engine::Runtime::Current().Find<engine::AdsFacility>(); ads && ads->shownAd()) return;
  // A panel that is up (the price panel, the laptop's order screen) takes
  // Escape for itself: it closes.
  if (!isPaused)
    for (ModalPanel* panel : scene().FindObjectsOfType<ModalPanel>())
      if (panel->onEscape) {
        panel->onEscape();
        return;
      }
  if (isPaused)
    Resume();
  else
    Pause();
}

void PauseMenu::Pause() {
  // A load under way is not paused: it finishes and the new scene starts running.
  if (LoadingManager* loading = Loading(); loading && loading->isLoading()) return;
  if (AudioManager::Instance) AudioManager::Instance->PlayButtonClickSound();
  if (pauseMenuUI) pauseMenuUI->SetActive(true);
  // The menu's canvas goes above every other screen (a pack opening, the
  // cutscene) while it is up; only a shown ad stays over it.
  if (auto* canvas = GetComponent<engine::ui::Canvas>(); canvas && !isPaused) {
    sortOrderBefore_ = canvas->sortOrder;
    canvas->sortOrder = kPausedSortOrder;
  }
  engine::Time::SetTimeScale(0);
  isPaused = true;
}

void PauseMenu::Resume() {
  if (AudioManager::Instance) AudioManager::Instance->PlayButtonClickSound();
  if (pauseMenuUI) pauseMenuUI->SetActive(false);
  if (auto* canvas = GetComponent<engine::ui::Canvas>(); canvas && isPaused)
    canvas->sortOrder = sortOrderBefore_;
  engine::Time::SetTimeScale(1);
  isPaused = false;
}

void PauseMenu::Home() {
  if (AudioManager::Instance) AudioManager::Instance->PlayButtonClickSound();
  if (AdsManager::Instance) AdsManager::Instance->ShowInterstitialAd();
  engine::Time::SetTimeScale(1);
  LoadThroughLoadingScreen("Menu");
}

void PauseMenu::Restart() {
  if (AudioManager::Instance) AudioManager::Instance->PlayButtonClickSound();
  if (AdsManager::Instance) AdsManager::Instance->ShowInterstitialAd();
  engine::Time::SetTimeScale(1);
  LoadThroughLoadingScreen(engine::Runtime::Current().scene().name());
}

LoadingManager* PauseMenu::Loading() const {
  return loadingScreen.get();
}

void PauseMenu::LoadThroughLoadingScreen(const std::string& sceneName) {
  if (LoadingManager* loading = Loading())
    loading->LoadScene(sceneName);
  else
    engine::Runtime::Current().LoadScene(sceneName);
}

void PauseMenu::ToggleBGMusic() {
  AudioManager* audio = AudioManager::Instance;
  if (!audio) return;
  if (engine::Runtime::Current().Get<engine::AudioSystem>().musicPlaying())
    audio->StopMusic();
  else
    audio->PlayMusic();
}

}  // namespace game
