/*
 * Assembles the first-person player as a small tree: a body that moves, the eyes with the main
 * camera under it, and the hand, card holder and overlay camera under the eyes, so held things
 * follow the view. PlayerInteraction is added last because it needs the hand, holder and camera;
 * the reference returned is what BuildHud takes to finish the wiring.
 */
#include "engine/camera/Camera.h"
#include "engine/core/Layers.h"
#include "engine/input/FirstPersonController.h"
#include "engine/physics/CharacterMover.h"
#include "game/shell/CameraLayerController.h"
#include "game/shell/SettingsPanel.h"
#include "game/shop/floor/CardHolder.h"
#include "game/shop/floor/PlayerInteraction.h"
#include "scenes/kit/Props.h"
#include "scenes/shop/ShopParts.h"

namespace scenes::shop {

namespace p = scenes::props;
using engine::SceneObject;

game::PlayerInteraction& BuildPlayer(engine::Scene& scene) {
  // Just inside the entrance, facing into the shop.
  SceneObject& body = p::Node(scene, "Player", {0, 0.05f, 5.4f});
  body.tag = "Player";
  auto& mover = body.AddComponent<engine::CharacterMover>();
  mover.radius = 0.3f;
  mover.height = 1.75f;
  // The centre is half the height of 1.75, which puts the bottom of the mover at the body's
  // origin; change the two together.
  mover.center = {0, 0.875f, 0};
  auto& controller = body.AddComponent<engine::FirstPersonController>();
  controller.walkSpeed = 2.6f;
  controller.sprintSpeed = 4.5f;
  controller.headBobAmount = 0.02f;

  body.AddComponent<game::LookSettings>();

  SceneObject& eyes = p::Node(scene, "Main Camera", {0, 1.62f, 0}, &body);
  eyes.tag = "MainCamera";
  auto& camera = eyes.AddComponent<engine::Camera>();
  camera.fieldOfView = 62;
  camera.nearClip = 0.05f;
  camera.clearColor = {0.62f, 0.80f, 0.94f, 1};
  controller.SetCamera(eyes);

  // Things held close to the eyes are drawn over the world by their own camera.
  SceneObject& examine = p::Node(scene, "Examine Camera", {0, 0, 0}, &eyes);
  auto& overlay = examine.AddComponent<engine::Camera>();
  overlay.isOverlay = true;
  overlay.overlayLayer = engine::Layers::NameToLayer("Examine");
  // Copied once from the main camera, after its field of view is set, so both start with the same
  // perspective; a later change to the main camera is not carried over here.
  overlay.fieldOfView = camera.fieldOfView;
  overlay.nearClip = 0.05f;
  auto& layers = eyes.AddComponent<game::CameraLayerController>();
  layers.targetCamera = camera;

  // Low in the view, so the crosshair stays clear over a held box.
  SceneObject& hand = p::Node(scene, "Hand", {0.0f, -0.46f, -0.9f}, &eyes, {10, 0, 0});

  SceneObject& holderObject = p::Node(scene, "Card Holder", {-0.46f, -0.4f, -0.95f}, &eyes, {12, 20, 0});
  p::Rounded(scene, "Tray", {0, -0.02f, 0}, {0.2f, 0.012f, 0.08f}, p::Hex(0x2f3440), 0.01f, p::Collide::None,
             &holderObject);
  auto& holder = holderObject.AddComponent<game::CardHolder>();
  for (int i = 0; i < 4; ++i) {
    // Four slots 0.05 apart, at x -0.075, -0.025, 0.025 and 0.075, centred on the tray of width
    // 0.2.
    SceneObject& slot = p::Node(scene, "Holder Slot", {-0.075f + 0.05f * i, 0.09f, 0}, &holderObject);
    holder.itemSlots.emplace_back(slot.transform());
  }

  auto& interaction = body.AddComponent<game::PlayerInteraction>();
  interaction.playerHand = hand.transform();
  interaction.cardHolder = holder;
  interaction.cachedCamera = camera;
  return interaction;
}

}  // namespace scenes::shop
