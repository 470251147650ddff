/*
 * Moves the player's settings between the key-value store, the audio and the window. Save writes
 * and flushes the values, applies them and then fires changed, so a listener that calls Load reads
 * the new ones. ToggleFullScreen takes the same path, starting from what is stored.
 */
#include "game/shell/GameSettings.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/services/KeyValueStore.h"

namespace game {

// A missing key falls back to the struct's default; a stored volume of 1.7 reads as 1.0, a
// sensitivity of 0.1 as 0.5.
GameSettingValues GameSettings::Load() {
  GameSettingValues defaults;
  GameSettingValues v;
  engine::KeyValueStore& store = engine::Store();
  v.musicVolume = std::clamp(store.GetFloat(MusicVolumeKey, defaults.musicVolume), 0.0f, 1.0f);
  v.effectsVolume = std::clamp(store.GetFloat(EffectsVolumeKey, defaults.effectsVolume), 0.0f, 1.0f);
  v.lookSensitivity = std::clamp(store.GetFloat(LookSensitivityKey, defaults.lookSensitivity),
                                 kMinSensitivity, kMaxSensitivity);
  v.invertLook = store.GetInt(InvertLookKey, defaults.invertLook ? 1 : 0) != 0;
  v.fullScreen = store.GetInt(FullScreenKey, defaults.fullScreen ? 1 : 0) != 0;
  return v;
}

void GameSettings::Save(const GameSettingValues& v) {
  engine::KeyValueStore& store = engine::Store();
  store.SetFloat(MusicVolumeKey, v.musicVolume);
  store.SetFloat(EffectsVolumeKey, v.effectsVolume);
  store.SetFloat(LookSensitivityKey, v.lookSensitivity);
  store.SetInt(InvertLookKey, v.invertLook ? 1 : 0);
  store.SetInt(FullScreenKey, v.fullScreen ? 1 : 0);
  store.Flush();
  Apply(v);
  changed->Invoke();
}

void GameSettings::ToggleFullScreen() {
  GameSettingValues v = Load();
  // Flips what the window shows now, not the stored flag, so the key still works when the two
  // differ.
  v.fullScreen = !engine::Screen::fullScreen();
  Save(v);
}

void GameSettings::Apply(const GameSettingValues& v) {
  // Without a current runtime there is no audio system to ask, so the volumes are skipped; full
  // screen is set either way.
  if (engine::Runtime::HasCurrent()) {
    auto& audio = engine::Runtime::Current().Get<engine::AudioSystem>();
    audio.SetMusicVolume(v.musicVolume);
    audio.SetEffectsVolume(v.effectsVolume);
  }
  engine::Screen::SetFullScreen(v.fullScreen);
}

}  // namespace game
