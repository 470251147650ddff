/*
 * Places the movie camera at the pose of the chosen shot. SelectShot is called by the number keys,
 * and by OnUpdate for the first shot when the record panel appears. It stores the index, frames
 * the shot and then raises the cut event if the index changed. A following shot is framed again in
 * every late update, which turns the camera without raising the event.
 */
#include "game/studio/movie/ShotDirector.h"

#include "engine/anim/Mannequin.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/studio/staff/CinemaActors.h"

namespace game {

void ShotDirector::OnCreate() {
  ClaimInstance(this, engine::Duplicate::RemoveComponent);
}

void ShotDirector::OnDestroy() {
  ReleaseInstance(this);
}

engine::Transform* ShotDirector::CastActor() {
  if (!CinemaActors::Instance || CinemaActors::Instance->characterCustomizations.empty()) return nullptr;
  CharacterCustomization* actor = CinemaActors::Instance->characterCustomizations.front().get();
  return actor ? &actor->transform() : nullptr;
}

glm::vec3 ShotDirector::FacePoint(const engine::Transform& actor) {
  // The head sphere sits 0.14 above the head joint; a standing mannequin's face is about 1.6 up.
  if (auto* body = actor.object().GetComponent<engine::Mannequin>(); body && body->joint(engine::Joint::Head))
    return body->joint(engine::Joint::Head)->TransformPoint({0, 0.14f, 0});
  return actor.position() + glm::vec3(0, 1.6f, 0);
}

const std::string& ShotDirector::currentShotName() const {
  // The function returns a reference, so the empty name must outlive the call.
  static const std::string none;
  return currentShot >= 0 && currentShot < static_cast<int>(shots.size()) ? shots[currentShot].name : none;
}

void ShotDirector::SelectShot(int index) {
  if (index < 0 || index >= static_cast<int>(shots.size())) return;
  const bool cut = index != currentShot;
  currentShot = index;
  // Framed before the event, so listeners find the camera already in place. Choosing the current
  // shot again reframes it but raises nothing.
  Frame(shots[index]);
  if (cut) onCut.Invoke(index);
}

void ShotDirector::Frame(const Shot& shot) {
  if (!movieCamera || !shot.setup) return;
  engine::Transform& camera = movieCamera->transform();
  const engine::Transform& setup = shot.setup->transform();
  camera.SetPositionAndRotation(setup.position(), setup.rotation());
  if (shot.followActor) {
    // With nobody cast, the set-up's own rotation from the line above stays.
    if (engine::Transform* actor = CastActor()) {
      camera.LookAt(FacePoint(*actor) - glm::vec3(0, shot.aimBelowFace, 0));
    }
  }
  movieCamera->fieldOfView = shot.fieldOfView;
  if (lens) lens->fieldOfView = shot.fieldOfView;
}

void ShotDirector::OnUpdate() {
  const bool shown = recordPanel && recordPanel->activeInHierarchy();
  // Acts only when the panel's state changes; otherwise the first shot would be forced back every
  // frame.
  if (shown != panelShown_) {
    panelShown_ = shown;
    if (shotPanel) shotPanel->SetActive(shown);
    if (shown) SelectShot(0);
  }
  if (!shotPanel || !shotPanel->activeInHierarchy()) return;
  const engine::Key keys[] = {engine::Key::Alpha1, engine::Key::Alpha2, engine::Key::Alpha3,
                              engine::Key::Alpha4, engine::Key::Alpha5};
  // Stops at the shorter of the two lists, so with three shots the keys 4 and 5 do nothing.
  for (int i = 0; i < static_cast<int>(std::size(keys)) && i < static_cast<int>(shots.size()); ++i)
    if (engine::Input::GetKeyDown(keys[i])) SelectShot(i);
}

void ShotDirector::OnLateUpdate() {
  // A shot that follows keeps the actor in the picture as it moves.
  if (currentShot >= 0 && currentShot < static_cast<int>(shots.size()) && shots[currentShot].followActor)
    Frame(shots[currentShot]);
}

}  // namespace game
