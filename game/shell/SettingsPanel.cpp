/*
 * Ties the settings controls and the first-person controller to the stored GameSettings. A moved
 * control goes through Store, which saves the whole set of values; the changed event then leads
 * back to OnEnable here and to ApplyToController in LookSettings. Both classes hold a listener on
 * that event from OnStart until OnDestroy.
 */
#include "game/shell/SettingsPanel.h"

#include "engine/core/Transform.h"
#include "engine/input/FirstPersonController.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/shell/GameSettings.h"

namespace game {

void SettingsPanel::OnStart() {
  // The ranges are set before OnEnable puts the stored values into the sliders.
  if (musicVolumeSlider) musicVolumeSlider->SetRange(0, 1);
  if (effectsVolumeSlider) effectsVolumeSlider->SetRange(0, 1);
  if (sensitivitySlider)
    sensitivitySlider->SetRange(GameSettings::kMinSensitivity, GameSettings::kMaxSensitivity);
  OnEnable();
  // The listeners are added after the first fill above, so that fill cannot reach Store through
  // them. The flag keeps a second OnStart from adding them twice.
  if (listening_) return;
  listening_ = true;
  for (auto* slider : {&musicVolumeSlider, &effectsVolumeSlider, &sensitivitySlider})
    if (*slider) (*slider)->onValueChanged.AddListener([this](float) { Store(); });
  for (auto* toggle : {&invertLookToggle, &fullScreenToggle})
    if (*toggle) (*toggle)->onValueChanged.AddListener([this](bool) { Store(); });
  // A change made elsewhere (F11) shows here too.
  listener_ = GameSettings::changed->AddListener([this] { OnEnable(); });
}

void SettingsPanel::OnDestroy() {
  // The listener captures this, so it must be gone before the panel is. -1 means OnStart has not
  // registered one.
  if (listener_ >= 0) GameSettings::changed->RemoveListener(listener_);
}

void SettingsPanel::OnEnable() {
  // Drawn over whatever was built after it on its canvas (the menu's own
  // Settings button among them).
  transform().SetAsLastSibling();
  const GameSettingValues v = GameSettings::Load();
  if (musicVolumeSlider) musicVolumeSlider->SetValue(v.musicVolume);
  if (effectsVolumeSlider) effectsVolumeSlider->SetValue(v.effectsVolume);
  if (sensitivitySlider) sensitivitySlider->SetValue(v.lookSensitivity);
  if (invertLookToggle) invertLookToggle->SetIsOnWithoutNotify(v.invertLook);
  if (fullScreenToggle) fullScreenToggle->SetIsOnWithoutNotify(v.fullScreen);
}

void SettingsPanel::Store() {
  // Starts from the stored values, so a setting whose control is not assigned keeps its value
  // instead of falling back to a default.
  GameSettingValues v = GameSettings::Load();
  if (musicVolumeSlider) v.musicVolume = musicVolumeSlider->value();
  if (effectsVolumeSlider) v.effectsVolume = effectsVolumeSlider->value();
  if (sensitivitySlider) v.lookSensitivity = sensitivitySlider->value();
  if (invertLookToggle) v.invertLook = invertLookToggle->isOn();
  if (fullScreenToggle) v.fullScreen = fullScreenToggle->isOn();
  GameSettings::Save(v);
}

void LookSettings::OnStart() {
  // Applies the stored values once by hand, since the listener only hears later changes.
  ApplyToController();
  listener_ = GameSettings::changed->AddListener([this] { ApplyToController(); });
}

void LookSettings::OnDestroy() {
  if (listener_ >= 0) GameSettings::changed->RemoveListener(listener_);
}

void LookSettings::ApplyToController() {
  auto* controller = GetComponent<engine::FirstPersonController>();
  if (!controller) return;
  const GameSettingValues v = GameSettings::Load();
  controller->lookSensitivity = v.lookSensitivity;
  controller->invertLook = v.invertLook;
}

}  // namespace game
