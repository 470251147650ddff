#pragma once
// What a player sets on the menu: volumes, look sensitivity and direction,
// full screen. Kept in the store under keys of their own, beside the progress.
#include "engine/core/Event.h"
#include "engine/core/RunState.h"

namespace game {

struct GameSettingValues {
  float musicVolume = 0.6f;
  float effectsVolume = 1.0f;
  float lookSensitivity = 2.0f;
  bool invertLook = false;
  bool fullScreen = false;
};

class GameSettings {
 public:
  static inline const char* MusicVolumeKey = "Settings.MusicVolume";
  static inline const char* EffectsVolumeKey = "Settings.EffectsVolume";
  static inline const char* LookSensitivityKey = "Settings.LookSensitivity";
  static inline const char* InvertLookKey = "Settings.InvertLook";
  static inline const char* FullScreenKey = "Settings.FullScreen";

  // Sensitivity runs between these; stored values outside are clamped.
  static constexpr float kMinSensitivity = 0.5f;
  static constexpr float kMaxSensitivity = 5.0f;

  static GameSettingValues Load();
  // Stores the values, applies them and tells the listeners.
  static void Save(const GameSettingValues& values);
  // F11: full screen on or off, kept like a change on the settings panel.
  static void ToggleFullScreen();
  // Volumes to the audio, full screen to the window.
  static void Apply(const GameSettingValues& values);

  // Fired after every Save, for things that read a setting (the look).
  static inline engine::RunValue<engine::Event<>> changed{engine::Event<>{}};
};

}  // namespace game
