/*
 * Moves a camera rig through a chain of poses as one tween sequence, with the touch controls
 * hidden meanwhile. Enabling snaps the rig to the first waypoint and queues the legs; each frame
 * then pauses or resumes the sequence and polls the skip keys. The sequence's end, a skip and a
 * missing rig or first waypoint all lead to Finish, which acts once and switches endCut on.
 */
#include "game/shop/guidance/CutsceneGlide.h"

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/TouchControls.h"
#include "engine/services/Ads.h"

namespace game {

void CutsceneGlide::OnEnable() {
  if (finished_) return;
  HideTouchControls(true);
  if (!cameraRig) {
    Finish();
    return;
  }
  engine::Transform& rig = *cameraRig;
  if (waypoints.empty() || !waypoints.front()) {
    Finish();
    return;
  }
  rig.SetPosition(waypoints.front()->position());
  rig.SetRotation(waypoints.front()->rotation());
  glide_ = engine::Tweens::NewSequence(*this);
  for (size_t i = 1; i < waypoints.size(); ++i) {
    if (!waypoints[i]) continue;
    // The move is appended and the turn joined to it, so both share one leg: four set waypoints
    // give three legs, 7.5 seconds at the default 2.5.
    glide_.Append(
        engine::Tweens::Move(rig, waypoints[i]->position(), secondsPerLeg).SetEase(engine::Ease::InOutSine));
    glide_.Join(
        engine::Tweens::Turn(rig, waypoints[i]->rotation(), secondsPerLeg).SetEase(engine::Ease::InOutSine));
  }
  engine::Ref<CutsceneGlide> self(this);
  glide_.AppendCallback([self] {
    if (self) self->Finish();
  });
}

void CutsceneGlide::OnDisable() {
  glide_.Kill();
  HideTouchControls(false);
}

void CutsceneGlide::HideTouchControls(bool hide) {
  engine::TouchControls& controls = engine::TouchControls::Current();
  // Visibility is saved on the first hide only; a second save would record the hidden state as the
  // one to restore.
  if (hide && !hidTouchControls_) {
    joystickWasVisible_ = controls.isJoystickVisible();
    lookWasVisible_ = controls.isLookAreaVisible();
    controls.SetJoystickVisible(false);
    controls.SetLookAreaVisible(false);
    hidTouchControls_ = true;
  } else if (!hide && hidTouchControls_) {
    controls.SetJoystickVisible(joystickWasVisible_);
    controls.SetLookAreaVisible(lookWasVisible_);
    hidTouchControls_ = false;
  }
}

void CutsceneGlide::OnUpdate() {
  if (finished_) return;
  // A full-screen ad shown on the way in would hide the glide: it waits.
  auto* ads = engine::Runtime::Current().Find<engine::AdsFacility>();
  if (ads && ads->shownAd())
    glide_.Pause();
  else
    glide_.Play();
  for (engine::Key key : skipKeys)
    if (engine::Input::GetKeyDown(key)) {
      Skip();
      return;
    }
}

void CutsceneGlide::Skip() {
  if (finished_) return;
  glide_.Kill();
  Finish();
}

void CutsceneGlide::Finish() {
  if (finished_) return;
  finished_ = true;
  HideTouchControls(false);
  if (endCut) endCut->SetActive(true);
}

}  // namespace game
