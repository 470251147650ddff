#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "game/studio/construction/CameraController.h"
#include "scenes/kit/Props.h"
#include "scenes/studio/StudioParts.h"

namespace scenes::studio {

namespace p = scenes::props;
using engine::SceneObject;

namespace {

engine::VirtualCamera& Virtual(engine::Scene& scene, const char* name, glm::vec3 at, glm::vec3 euler,
                               bool live, SceneObject* parent = nullptr) {
  SceneObject& o = p::Node(scene, name, at, parent, euler);
  auto& cam = o.AddComponent<engine::VirtualCamera>();
  // A default; the character camera narrows it to 45 after the call.
  cam.fieldOfView = 55;
  cam.SetEnabled(live);
  return cam;
}

}  // namespace

void BuildCameras(Studio& studio) {
  engine::Scene& scene = *studio.scene;
  SceneObject& main = scene.CreateObject("Main Camera");
  main.tag = "MainCamera";
  auto& camera = main.AddComponent<engine::Camera>();
  camera.clearColor = {0.64f, 0.82f, 0.95f, 1};
  camera.farClip = 300;
  auto& brain = main.AddComponent<engine::CameraBrain>();
  brain.blendTime = 1.0f;

  // High over the street, looking down at the lot; the controller's first
  // zoom brings it to about 24 m up over the middle of the lot.
  engine::VirtualCamera& player = Virtual(scene, "Player Camera", {0, 40, 27}, {-55, 0, 0}, true);
  auto& controller = player.object().AddComponent<game::CameraController>();
  controller.panSpeed = 1.5f;
  controller.panLimitMin = {-22, 0, -4};
  controller.panLimitMax = {22, 0, 30};
  controller.vcam = player;
  studio.playerCamera = &player;
  studio.cameraController = &controller;

  // The movie camera stands inside the sound stage, looking at its set low
  // enough to have the actor's feet in the picture.
  SceneObject* stage = studio.soundStage;
  studio.movieCamera = &Virtual(scene, "Movie Camera", {0, 1.45f, 1.5f}, {-8, 0, 0}, false, stage);
  if (stage) {
    SceneObject& rig = p::Node(scene, "Movie Camera Rig", {0, 0, 2.5f}, stage);
    p::Block(scene, "Tripod", {0, 0.7f, 0}, {0.1f, 1.4f, 0.1f}, p::Hex(0x2a2d33), p::Collide::None, &rig);
    p::Block(scene, "Body", {0, 1.55f, 0}, {0.35f, 0.3f, 0.55f}, p::Hex(0x2a2d33), p::Collide::None, &rig);
  }

  studio.characterCamera = &Virtual(scene, "Character Camera", {0, 10, 10}, {-30, 0, 0}, false);
  studio.characterCamera->fieldOfView = 45;
}

}  // namespace scenes::studio
