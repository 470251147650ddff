/*
 * Passes the handle's pointer events to the MyVideoPlayer found in OnStart; while there is none,
 * they do nothing.
 */
#include "game/studio/movie/Knob.h"

#include "game/studio/movie/MyVideoPlayer.h"

namespace game {

void Knob::OnStart() {
  if (videoPlayer)
    if (auto* player = videoPlayer->GetComponent<MyVideoPlayer>()) player_ = *player;
}

void Knob::OnPointerDown() {
  if (player_) player_->OnMouseDown();
}

void Knob::OnPointerUp() {
  if (player_) player_->knobIsDragging = false;
}

void Knob::OnDrag() {
  if (player_) player_->knobIsDragging = true;
}

}  // namespace game
