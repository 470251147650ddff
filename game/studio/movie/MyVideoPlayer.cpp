#include "game/studio/movie/MyVideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/media/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/shell/AudioManager.h"
#include "game/studio/movie/VideoPlayerController.h"

namespace game {

namespace {

engine::VideoPlayer* Playback(const engine::Ref<VideoPlayerController>& controller) {
  return controller ? controller->videoPlayer.get() : nullptr;
}

void Show(const engine::Ref<engine::ui::Button>& button, bool show) {
  if (button) button->object().SetActive(show);
}

}  // namespace

void MyVideoPlayer::OnStart() {
  Show(btnPause, true);
  Show(btnPlay, false);
  // A new movie plays from its first frame: no position is set before a file is loaded.
  engine::Ref<MyVideoPlayer> self(*this);
  for (auto* button : {btnPlay.get(), btnPause.get()})
    if (button)
      button->onClick.AddListener([self] {
        if (self) self->BtnPlayVideo();
      });
  if (progressBar) {
    progressBar->onValueChanged.AddListener([self](float v) {
      if (self) self->OnSliderValueChanged(v);
    });
    // The bar's value is a share of the movie, whatever its length.
    progressBar->SetRange(0.0f, 1.0f);
  }
}

void MyVideoPlayer::OnEnable() {
  knobIsDragging = false;
  VideoPlay();
  // With the drag flag cleared above, setting the bar back to 0 cannot turn into a seek.
  if (progressBar) progressBar->SetValue(0.0f);
  WatchPresses();
}

void MyVideoPlayer::OnDisable() {
  if (pressWatch_ != 0 && engine::Runtime::HasCurrent())
    if (auto* input = engine::Runtime::Current().Find<engine::Input>())
      input->RemovePointerWatcher(pressWatch_);
  pressWatch_ = 0;
}

void MyVideoPlayer::WatchPresses() {
  if (pressWatch_ != 0) return;
  // Every press and release, also those the screen's own buttons and bar take:
  // a release that went unseen would leave the bar scrubbing for good.
  pressWatch_ = engine::Input::Current().AddPointerWatcher([this](const engine::PointerEvent& e) {
    if (e.phase == engine::PointerPhase::Down) pressed_ = true;
    if (e.phase == engine::PointerPhase::Up || e.phase == engine::PointerPhase::Cancel) released_ = true;
  });
}

void MyVideoPlayer::OnUpdate() {
  if (pressed_) {
    OnMouseDown();
  } else if (released_) {
    knobIsDragging = false;
  }
  pressed_ = released_ = false;
  engine::VideoPlayer* playback = Playback(videoPlayer);
  // A movie that cannot be played has nothing to play, pause or scrub.
  const bool unplayable = playback && playback->hasFailed();
  if (unplayable != unplayable_) {
    unplayable_ = unplayable;
    if (progressBar) progressBar->object().SetActive(!unplayable);
    if (!unplayable) {
      Show(btnPause, videoIsPlaying);
      Show(btnPlay, !videoIsPlaying);
    }
  }
  if (unplayable) {
    Show(btnPlay, false);
    Show(btnPause, false);
    return;
  }
  // At the end the movie stops by itself: the controls say so, and Play starts it again.
  if (videoIsPlaying && playback && playback->isPrepared() && !playback->isPlaying() &&
      playback->frameCount() > 0 && playback->frame() >= playback->frameCount() - 1)
    VideoStop();
  if (knobIsDragging || videoIsJumping || !playback || playback->frameCount() <= 0 || !progressBar) return;
  const float at = static_cast<float>(playback->frame()) / static_cast<float>(playback->frameCount());
  progressBar->SetValue(std::clamp(at, 0.0f, 1.0f));
}

void MyVideoPlayer::BtnPlayVideo() {
  if (AudioManager::Instance) AudioManager::Instance->PlayButtonClickSound();
  if (videoIsPlaying)
    VideoStop();
  else
    VideoPlay();
}

void MyVideoPlayer::VideoPlay() {
  videoIsPlaying = true;
  if (engine::VideoPlayer* playback = Playback(videoPlayer)) playback->Play();
  videoIsJumping = false;
  Show(btnPause, true);
  Show(btnPlay, false);
}

void MyVideoPlayer::VideoStop() {
  videoIsPlaying = false;
  if (engine::VideoPlayer* playback = Playback(videoPlayer)) playback->Pause();
  Show(btnPause, false);
  Show(btnPlay, true);
}

void MyVideoPlayer::OnMouseDown() {
  // Set before the seek below, which OnSliderValueChanged would otherwise ignore.
  knobIsDragging = true;
  VideoStop();
  OnSliderValueChanged(progressBar ? progressBar->value() : 0.0f);
}

void MyVideoPlayer::OnMouseUp() {
  knobIsDragging = false;
}

void MyVideoPlayer::OnSliderValueChanged(float value) {
  // Keeps the bar's own updates from OnUpdate from seeking the movie they follow.
  if (!knobIsDragging) return;
  // With 150 frames, a value of 0.5 seeks to frame 75 and a value of 1 to 150, one past the last
  // frame, 149.
  videoIsJumping = true;
  engine::VideoPlayer* playback = Playback(videoPlayer);
  if (!playback) return;
  // The player keeps the frame within the file: a seek past the end shows the last one.
  playback->SetFrame(static_cast<int>(std::floor(static_cast<float>(playback->frameCount()) * value)));
}

}  // namespace game
