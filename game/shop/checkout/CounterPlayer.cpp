/*
 * Turns a press on the screen into a ray from the seat's camera and calls Interact on what it
 * hits. Separately, it refits the camera's field of view each frame to the window's shape, working
 * from the angle read in OnStart.
 */
#include "game/shop/checkout/CounterPlayer.h"

#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Outline.h"
#include "game/shop/floor/IInteractable.h"

namespace game {

using engine::Input;

engine::Camera* CounterPlayer::ViewCamera() {
  engine::Camera* camera = mainCamera.get();
  return camera ? camera : object().GetComponentInChildren<engine::Camera>();
}

// Must be read before OnLateUpdate first writes the camera; widening an already widened angle
// would grow it every frame.
void CounterPlayer::OnStart() {
  if (engine::Camera* camera = ViewCamera()) framedFieldOfView_ = camera->fieldOfView;
}

void CounterPlayer::OnLateUpdate() {
  engine::Camera* camera = ViewCamera();
  if (!camera || framedFieldOfView_ <= 0) return;
  const float aspect = camera->aspect();
  float fov = framedFieldOfView_;
  // Scales the half angle's tangent: at 4:3 a framed 60 degrees becomes about 75.2. Wider windows
  // keep the framed angle.
  if (aspect > 0 && aspect < kFramedAspect)
    fov = glm::degrees(2.0f * std::atan(std::tan(glm::radians(fov) * 0.5f) * kFramedAspect / aspect));
  camera->fieldOfView = fov;
}

void CounterPlayer::OnUpdate() {
  engine::SceneObject* tapped = nullptr;
  if (Input::touchCount() > 0) {
    const engine::Touch touch = Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) tapped = TapAt(touch.position, nullptr);
  }
  // Every tap is counted (a bagged item is one item), so a press seen as
  // both a touch and a click acts on its object once.
  if (Input::GetMouseButtonDown(0)) TapAt(Input::mousePosition(), tapped);
}

engine::SceneObject* CounterPlayer::TapAt(glm::vec2 screenPoint, const engine::SceneObject* alreadyTapped) {
  engine::Camera* camera = ViewCamera();
  if (!camera) return nullptr;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(engine::Physics::ThroughScreenPoint(*camera, screenPoint), kTapRange,
                                engine::Layers::GetMask({"Interactable"}), hit))
    return nullptr;
  // The touch has already acted on this object, so the click stops here; a click on a different
  // object still goes through.
  if (hit.object == alreadyTapped) return hit.object;
  interactedItem = *hit.object;
  for (auto& c : hit.object->components())
    if (auto* interactable = dynamic_cast<IInteractable*>(c.get())) {
      interactable->Interact();
      // Only the first interactable component answers, so one tap is one action.
      break;
    }
  return hit.object;
}

void CounterPlayer::DisableAllOutlines() {
  for (engine::Outline* outline : scene().FindObjectsOfType<engine::Outline>(true)) outline->SetOn(false);
}

}  // namespace game
