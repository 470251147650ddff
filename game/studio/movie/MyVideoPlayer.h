#pragma once
// The player screen's controls: play/pause, and the progress bar that follows
// playback and scrubs. Any press on the screen pauses and jumps to the bar's
// value; dragging the bar seeks on every change; play resumes from there.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {
class Button;
class Slider;
}  // namespace engine::ui

namespace game {

class VideoPlayerController;

class MyVideoPlayer : public engine::Component {
 public:
  // Holds the movie being played.
  engine::Ref<VideoPlayerController> videoPlayer;
  engine::Ref<engine::ui::Button> btnPlay;
  engine::Ref<engine::ui::Button> btnPause;
  engine::Ref<engine::ui::Slider> progressBar;
  bool knobIsDragging = false;
  bool videoIsJumping = false;
  bool videoIsPlaying = false;

  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  void BtnPlayVideo();
  void VideoPlay();
  void VideoStop();
  void OnMouseDown();
  void OnMouseUp();
  void OnSliderValueChanged(float value);

 private:
  void WatchPresses();
  int pressWatch_ = 0;
  bool pressed_ = false, released_ = false;
  bool unplayable_ = false;
};

}  // namespace game
