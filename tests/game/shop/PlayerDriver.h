#pragma once
// Drives the shop's first-person player as a person would: stands it on the
// floor somewhere, aims the view, presses keys. Shared by the suites that play
// in the real shop scene.
#include <cmath>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Scene.h"
#include "engine/input/FirstPersonController.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/ui/Button.h"
#include "game/shell/AdPanel.h"
#include "game/shop/floor/Box.h"
#include "game/shop/floor/Item.h"
#include "scenes/SceneRegistry.h"
#include "scenes/shop/ShopScene.h"
#include "tests/support/TestWorld.h"

namespace game::testing {

// A fresh run in the real shop scene, two frames in (every component started).
// Empty `dataDir`: a temporary folder of its own.
inline std::unique_ptr<engine::testing::TestWorld> StartShop(std::filesystem::path dataDir = {}) {
  scenes::RegisterAll();
  engine::testing::TestWorld::Options options;
  options.scene = scenes::kShopScene;
  options.dataDir = std::move(dataDir);
  auto world = std::make_unique<engine::testing::TestWorld>(options);
  world->Step(2);
  return world;
}

inline engine::FirstPersonController& PlayerController(engine::testing::TestWorld& world) {
  return *world.scene().Find("Player")->GetComponent<engine::FirstPersonController>();
}

// Turns the view to the point and lets two frames pass.
inline void LookAt(engine::testing::TestWorld& world, glm::vec3 target) {
  engine::FirstPersonController& controller = PlayerController(world);
  const glm::vec3 eye = controller.camera()->transform().position();
  const glm::vec3 d = glm::normalize(target - eye);
  controller.SetLook(glm::degrees(std::atan2(-d.x, -d.z)), glm::degrees(std::asin(d.y)));
  world.Step(2);
}

// Puts the player at `from` (on the floor), lets it settle, and looks at `target`.
inline void StandBefore(engine::testing::TestWorld& world, glm::vec3 target, glm::vec3 from) {
  PlayerController(world).transform().SetPosition({from.x, 0.05f, from.z});
  world.Advance(0.5f);
  LookAt(world, target);
}

// A key pressed and let go, with a few frames for the game to act on it.
inline void Press(engine::testing::TestWorld& world, engine::Key key) {
  engine::Input::Current().scripted()->PressKey(key);
  world.Advance(0.1f);
}

// Watches a full-screen ad that is up to its end and closes it, as a player
// must before the game behind it takes keys again. Nothing when none is up.
inline void CloseFullScreenAd(engine::testing::TestWorld& world) {
  auto* panel = world.scene().FindObjectOfType<AdPanel>(true);
  if (!panel || !panel->fullScreen || !panel->fullScreen->activeInHierarchy()) return;
  world.RunUntil([&] { return panel->closeButton && panel->closeButton->object().activeInHierarchy(); },
                 30.0f);
  panel->Close();
  world.Step(2);
}

// Walks up to a waiting delivery box of this kind and takes it (F). Returns
// the box, or null when the shop has none of that kind.
inline Box* PickUpBox(engine::testing::TestWorld& world, ItemType kind) {
  Box* box = nullptr;
  for (Box* b : world.scene().FindObjectsOfType<Box>())
    if (b->GetItem() && b->GetItem()->type == kind) box = b;
  if (!box) return nullptr;
  const glm::vec3 boxAt = box->transform().position() + glm::vec3(0, 0.2f, 0);
  StandBefore(world, boxAt, boxAt + glm::vec3(0, 0, 1.4f));
  Press(world, engine::Key::F);
  world.Advance(0.6f);
  return box;
}

}  // namespace game::testing
