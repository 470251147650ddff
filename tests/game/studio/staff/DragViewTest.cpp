#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "game/studio/construction/DragToDropOn.h"
#include "game/studio/staff/CharacterSelectionManager.h"
#include "game/studio/staff/Staff.h"
#include "game/studio/staff/StaffManager.h"
#include "game/studio/staff/StaffRoomManager.h"
#include "game/studio/staff/StaffSpawner.h"
#include "game/studio/staff/StaffType.h"
#include "scenes/SceneRegistry.h"
#include "scenes/studio/StudioScene.h"
#include "tests/support/Cash.h"
#include "tests/support/TestWorld.h"

namespace scenes::testing {
namespace {

using engine::testing::TestWorld;
using game::StaffType;

game::StaffSpawner& SpawnerOf(game::StaffManager& staff, StaffType type) {
  switch (type) {
    case StaffType::Writer:
      return *staff.writerSpawner;
    case StaffType::Director:
      return *staff.directorSpawner;
    case StaffType::Actor:
      return *staff.actorSpawner;
    default:
      return *staff.productionSpawner;
  }
}

// A candidate picked up in its close view is carried towards a room the view
// does not show (the writers' office at its edge, the actors' trailer
// behind it): while it is carried, the view takes in the room too, clear of
// the hire panel at the bottom, and a release over the room places it there.
TEST(DragViewTest, TheRoomComesIntoViewWhileItsCandidateIsCarried) {
  struct Case {
    StaffType kind;
    glm::ivec2 screen;
  };
  const Case cases[] = {{StaffType::Writer, {1280, 720}},   {StaffType::Director, {1280, 720}},
                        {StaffType::Actor, {1280, 720}},    {StaffType::Production, {1280, 720}},
                        {StaffType::Writer, {960, 720}},    {StaffType::Actor, {960, 720}},
                        {StaffType::Production, {960, 720}}};
  RegisterAll();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(game::StaffTypeName(c.kind)) + " at " + std::to_string(c.screen.x));
    engine::Screen::SetSize(c.screen.x, c.screen.y);
    TestWorld::Options options;
    options.scene = kStudioScene;
    TestWorld world(options);
    testsupport::SetCash(250);
    world.Step(2);
    auto* selection = game::CharacterSelectionManager::Instance;
    for (engine::SceneObject* laborer : world.scene().FindObjectsWithTag("Labor"))
      selection->RemoveLastCharacter(*laborer);
    SpawnerOf(*game::StaffManager::Instance, c.kind).SpawnStaffs(1);
    // Presented in its close view, the panel up.
    ASSERT_TRUE(world.RunUntil(
        [&] {
          return selection->presentedCharacter() && world.scene().Find("HUD/Hire Panel/Staff Hire Panel");
        },
        6));
    world.Advance(4.5f);
    engine::SceneObject* shown = selection->presentedCharacter();
    ASSERT_NE(shown, nullptr);
    auto* drag = shown->GetComponent<game::DragToDropOn>();
    game::StaffRoom* room = game::StaffRoomManager::Instance->Room(c.kind);
    ASSERT_NE(room, nullptr);
    engine::Camera* camera = engine::Camera::main();
    const glm::vec3 hirePoint = room->HirePosition->position();
    // Viewport y runs down from the top; the panel takes the view's lower 42%.
    auto inView = [&](glm::vec3 p, float lowest) {
      const glm::vec3 v = camera->WorldToViewportPoint(p);
      return v.z > 0 && v.x > 0.03f && v.x < 0.97f && v.y > 0.05f && v.y < lowest;
    };

    const glm::vec3 at = camera->WorldToScreenPoint(shown->transform().position() + glm::vec3(0, 1.2f, 0));
    auto& input = *engine::Input::Current().scripted();
    const int finger = input.BeginTouch({at.x, at.y});
    world.Step(2);
    ASSERT_TRUE(drag->isDragging);
    input.MoveTouch(finger, {at.x, at.y - 30});
    world.Advance(1.0f);
    const glm::vec3 seen = camera->WorldToViewportPoint(hirePoint);
    EXPECT_TRUE(inView(hirePoint, 0.58f))
        << "the room is in the view, above the panel: " << seen.x << ", " << seen.y << ", " << seen.z;
    EXPECT_TRUE(inView(shown->transform().position() + glm::vec3(0, 0.9f, 0), 0.97f))
        << "and so is the candidate";
    EXPECT_TRUE(room->isLit());

    // Let go over the room: placed at its hire point, not hired.
    const glm::vec3 drop = camera->WorldToScreenPoint(room->transform().position());
    input.MoveTouch(finger, {drop.x, drop.y});
    world.Step(2);
    input.EndTouch(finger);
    world.Advance(0.8f);
    EXPECT_FALSE(drag->isDragging);
    EXPECT_LT(glm::distance(shown->transform().position(), hirePoint), 0.01f);
    EXPECT_FALSE(shown->GetComponent<game::Staff>()->isHired);
  }
  engine::Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace scenes::testing
