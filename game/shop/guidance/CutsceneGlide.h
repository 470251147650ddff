#pragma once
// The shop's opening cutscene: its camera glides from one waypoint to the
// next, then switches the EndCut object on. Skip jumps to the end. It holds
// still while a full-screen ad is up.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformRef.h"
#include "engine/input/Key.h"
#include "engine/tween/Tween.h"

namespace game {

class CutsceneGlide : public engine::Component {
 public:
  // The object moved (the cutscene's camera).
  engine::TransformRef cameraRig;
  // Poses to pass through; the first is where the glide begins.
  std::vector<engine::TransformRef> waypoints;
  float secondsPerLeg = 2.5f;
  // Switched on when the glide ends or is skipped.
  engine::Ref<engine::SceneObject> endCut;
  // Keys that skip, besides the on-screen button.
  std::vector<engine::Key> skipKeys{engine::Key::Space, engine::Key::Return};

  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

  void Skip();
  bool isFinished() const { return finished_; }

 private:
  void Finish();

  void HideTouchControls(bool hide);

  engine::Sequence glide_;
  bool finished_ = false;
  // What the touch controls showed before the cutscene took the screen.
  bool hidTouchControls_ = false, joystickWasVisible_ = true, lookWasVisible_ = true;
};

}  // namespace game
