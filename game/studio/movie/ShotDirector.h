#pragma once
// The director's choice of shot during the shoot: a few set-ups of the sound
// stage's camera (wide, medium, close on the cast actor), picked with the
// shot buttons or the keys 1, 2, 3. A change cuts at once: the movie camera
// jumps to the new set-up, so a take never records a camera move between two.
// Set-ups that follow the actor turn every frame to keep it in the picture.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"

namespace engine {
class Camera;
class Transform;
class VirtualCamera;
}  // namespace engine

namespace game {

struct Shot {
  std::string name;
  // Where the camera stands; its own turn is kept unless the shot follows.
  engine::Ref<engine::SceneObject> setup;
  bool followActor = false;
  // A following shot looks this far below the actor's face (it follows the
  // face down when the actor sits).
  float aimBelowFace = 0.0f;
  float fieldOfView = 50.0f;
  // The shot that shows the face: what a close-up is judged by.
  bool isCloseUp = false;
};

class ShotDirector : public engine::Component, public engine::SingleInstance<ShotDirector> {
 public:
  // Set-up 0 is the stage's own movie camera pose, the shot a take starts on.
  std::vector<Shot> shots;
  // The camera the window follows during the shoot, and the recorder's lens
  // on it; both cut together.
  engine::Ref<engine::VirtualCamera> movieCamera;
  engine::Ref<engine::Camera> lens;
  // The shot buttons; on screen (and the keys live) while the record panel is,
  // and each time it comes up the take starts again on the first shot.
  engine::Ref<engine::SceneObject> shotPanel;
  engine::Ref<engine::SceneObject> recordPanel;
  int currentShot = 0;
  // Raised with the new shot's index on every cut.
  engine::Event<int> onCut;

  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;
  void OnLateUpdate() override;

  // Cuts to the shot; an index outside the list is ignored.
  void SelectShot(int index);
  const std::string& currentShotName() const;
  // The cast actor's transform, or null while nobody is cast.
  static engine::Transform* CastActor();
  // The middle of the actor's face in the world.
  static glm::vec3 FacePoint(const engine::Transform& actor);

 private:
  void Frame(const Shot& shot);
  bool panelShown_ = false;
};

}  // namespace game
