#pragma once
// The progress bar's handle: its presses and drags are scrubbing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace game {

class MyVideoPlayer;

class Knob : public engine::Component {
 public:
  // The object that holds the MyVideoPlayer.
  engine::Ref<engine::SceneObject> videoPlayer;

  void OnStart() override;
  void OnPointerDown();
  void OnPointerUp();
  void OnDrag();

 private:
  engine::Ref<MyVideoPlayer> player_;
};

}  // namespace game
