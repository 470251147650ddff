/*
 * Creates four manager objects in the given scene and copies the player's saved settings into the
 * audio manager, and into the window when no audio manager exists yet.
 */
#include "scenes/kit/Managers.h"

#include "engine/core/Screen.h"
#include "game/shell/AdsManager.h"
#include "game/shell/AudioManager.h"
#include "game/shell/GameAnalytics.h"
#include "game/shell/GameSettings.h"
#include "game/shell/SaveNoticeBoard.h"

namespace scenes {

void PlaceRunManagers(engine::Scene& scene) {
  const game::GameSettingValues settings = game::GameSettings::Load();
  // The first scene of the run also puts the window as the player left it.
  if (!game::AudioManager::Instance) engine::Screen::SetFullScreen(settings.fullScreen);
  // Added after the Instance test above, which asks whether an earlier scene already brought an
  // audio manager.
  auto& audio = scene.CreateObject("AudioManager").AddComponent<game::AudioManager>();
  // The volumes go to the copy just added, not to Instance.
  audio.musicVolume = settings.musicVolume;
  audio.sfxVolume = settings.effectsVolume;
  scene.CreateObject("AdsManager").AddComponent<game::AdsManager>();
  scene.CreateObject("GameAnalytics").AddComponent<game::GameAnalytics>();
  scene.CreateObject("SaveNoticeBoard").AddComponent<game::SaveNoticeBoard>();
}

}  // namespace scenes
