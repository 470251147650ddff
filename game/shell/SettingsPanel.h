#pragma once
// The settings panel of the menu and the pause menu: two volume sliders, look
// sensitivity, invert look and full screen. Every change is kept at once.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Slider;
class Toggle;
}  // namespace engine::ui

namespace game {

class SettingsPanel : public engine::Component {
 public:
  engine::Ref<engine::ui::Slider> musicVolumeSlider;
  engine::Ref<engine::ui::Slider> effectsVolumeSlider;
  engine::Ref<engine::ui::Slider> sensitivitySlider;
  engine::Ref<engine::ui::Toggle> invertLookToggle;
  engine::Ref<engine::ui::Toggle> fullScreenToggle;

  void OnStart() override;
  void OnDestroy() override;
  // Shows the stored values without storing them again.
  void OnEnable() override;

 private:
  void Store();
  bool listening_ = false;
  int listener_ = -1;
};

// Keeps a first-person controller on its object in step with the settings.
class LookSettings : public engine::Component {
 public:
  void OnStart() override;
  void OnDestroy() override;
  void ApplyToController();

 private:
  int listener_ = -1;
};

}  // namespace game
