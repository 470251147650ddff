/*
 * Checks the staff rooms, the drop that places a character, the cast kept in CinemaActors and the
 * actor screen, each in a small world built by hand. The RoomsTest fixture hangs four rooms under
 * one StaffRoomManager; its tests call the manager or a room and read the result back, the lights
 * through Lit(). The other two tests build their own world, because they need a CinemaActors and
 * no rooms. In them a Step() comes between building the objects and checking what they do.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxShape.h"
#include "engine/render/Outline.h"
#include "game/studio/staff/CharacterSelectionManager.h"
#include "game/studio/staff/CinemaActors.h"
#include "game/studio/staff/StaffRoomManager.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using engine::testing::TestWorld;

class RoomsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Scene::BuildScope scope(world.scene());
    auto& root = world.scene().CreateObject("Rooms");
    manager = &root.AddComponent<StaffRoomManager>();
    auto room = [&](const char* name, StaffType type) {
      auto& o = world.scene().CreateObject(name, &root.transform());
      // Outline and collider both start disabled, so a room that reads as lit later was switched
      // on by the manager.
      o.AddComponent<engine::Outline>().SetEnabled(false);
      o.AddComponent<engine::BoxShape>(glm::vec3(0), glm::vec3(4)).SetEnabled(false);
      auto& r = o.AddComponent<StaffRoom>();
      r.roomType = type;
      return engine::Ref<StaffRoom>(r);
    };
    manager->actorRoom = room("Actor Room", StaffType::Actor);
    manager->writerRoom = room("Writer Room", StaffType::Writer);
    manager->directorRoom = room("Director Room", StaffType::Director);
    manager->productionRoom = room("Production Room", StaffType::Production);
  }

  // Which rooms are lit and pickable, in the order actor, writer, director, production.
  std::string Lit() {
    std::string out;
    for (StaffRoom* r : {manager->actorRoom.get(), manager->writerRoom.get(), manager->directorRoom.get(),
                         manager->productionRoom.get()}) {
      // Each call to Lit() also compares outline and collider, so a room that glows but cannot be
      // picked fails here by name even when the digits match.
      EXPECT_EQ(r->GetOutline()->isOn(), r->GetCollider()->enabled()) << r->object().name;
      out += r->isLit() ? '1' : '0';
    }
    return out;
  }

  TestWorld world;
  StaffRoomManager* manager = nullptr;
};

TEST_F(RoomsTest, OnlyTheRoomOfTheDraggedKindIsLitAndPickable) {
  world.Step();
  EXPECT_EQ(Lit(), "0000");
  // The cases run on one manager with no reset between them, so each also proves that the room
  // before it went dark: after Writer, Actor must give "1000" and not "1100".
  const std::pair<StaffType, const char*> cases[] = {
      {StaffType::Writer, "0100"},     {StaffType::Actor, "1000"}, {StaffType::Director, "0010"},
      {StaffType::Production, "0001"}, {StaffType::None, "0000"},
  };
  for (auto [type, lit] : cases) {
    manager->SetStaffRoom(type);
    EXPECT_EQ(Lit(), lit) << StaffTypeName(type);
  }
  // The loop ended on None with every room dark, so one is lit again to give DisableAllStaffRoom()
  // something to switch off.
  manager->SetStaffRoom(StaffType::Writer);
  manager->DisableAllStaffRoom();
  EXPECT_EQ(Lit(), "0000");
}

TEST_F(RoomsTest, ADropPutsTheCharacterAtTheHirePointKeepingItsTurn) {
  auto& hire = world.scene().CreateObject("Hire Point");
  hire.transform().SetPosition({3, 0, -2});
  manager->writerRoom->HirePosition = hire.transform();
  auto& writer = world.scene().CreateObject("Writer");
  // One radian about the y axis. Had the drop reset the rotation to identity, the dot product
  // below would be cos(0.5), about 0.88, instead of 1.
  glm::quat turn = glm::angleAxis(1.0f, glm::vec3(0, 1, 0));
  writer.transform().SetRotation(turn);
  manager->writerRoom->OnDropObject(writer);
  EXPECT_EQ(writer.transform().position(), glm::vec3(3, 0, -2));
  EXPECT_FLOAT_EQ(glm::dot(writer.transform().rotation(), turn), 1.0f);
}

TEST(CinemaActorsTest, TheCastOutlivesTheSceneAndADuplicateRemovesItself) {
  TestWorld world;
  auto& cast = world.scene().CreateObject("Cinema Actors").AddComponent<CinemaActors>();
  auto& second = world.scene().CreateObject("Second Cast");
  second.AddComponent<CinemaActors>();
  world.Step();
  EXPECT_EQ(CinemaActors::Instance, &cast);
  EXPECT_EQ(world.scene().Find("Second Cast"), nullptr);
  auto& actor = world.scene().CreateObject("Actor").AddComponent<CharacterCustomization>();
  // Two adds and one removal must leave 2 - 1 = 1 entry. If the second add were dropped as a
  // duplicate, or the removal took out both, none would be left.
  cast.AddActor(&actor);
  cast.AddActor(&actor);
  cast.RemoveActor(&actor);
  EXPECT_EQ(cast.characterCustomizations.size(), 1u);
  // The builder adds nothing, so whatever the world holds after the load was carried over from the
  // scene before.
  engine::Runtime::RegisterScene("Empty For Cast", [](engine::Scene&) {});
  ASSERT_TRUE(world.LoadScene("Empty For Cast"));
  world.Step();
  ASSERT_EQ(CinemaActors::Instance, &cast);
  // The actor went with its scene; its entry reads as none.
  ASSERT_EQ(cast.characterCustomizations.size(), 1u);
  EXPECT_FALSE(cast.characterCustomizations[0]);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(ActorScreenTest, TheCastActorIsShownWithTheClothingButtonsOfItsGender) {
  for (bool female : {false, true}) {
    SCOPED_TRACE(female ? "female" : "male");
    engine::testing::TestWorld world;
    auto& cast = world.scene().CreateObject("Cinema Actors").AddComponent<CinemaActors>();
    auto& actorObject = world.scene().CreateObject("Actor");
    auto& actor = actorObject.AddComponent<CharacterCustomization>();
    actor.isFemale = female;
    actor.shirts = {
        {{engine::Ref<engine::SceneObject>(world.scene().CreateObject("Shirt 0", &actorObject.transform()))}},
        {{engine::Ref<engine::SceneObject>(
            world.scene().CreateObject("Shirt 1", &actorObject.transform()))}}};
    cast.AddActor(&actor);
    // The actor is switched off by hand, so that finding it active later shows that opening the
    // screen turned it on.
    actorObject.SetActive(false);

    auto& panel = world.scene().CreateObject("Actor Screen");
    // The panel stays off while its component and button lists are filled in; SetActive(true)
    // below is the moment under test and must find them complete.
    panel.SetActive(false);
    auto& screen = panel.AddComponent<CharacterSelectionManager>(CharacterSelectionManager::Carousel::Cast);
    auto& maleButtons = world.scene().CreateObject("Male", &panel.transform());
    auto& femaleButtons = world.scene().CreateObject("Female", &panel.transform());
    screen.maleButtons = {maleButtons};
    screen.femaleButtons = {femaleButtons};
    screen.totalButtons = {maleButtons, femaleButtons};
    world.Step();
    panel.SetActive(true);
    EXPECT_TRUE(actorObject.activeSelf());
    EXPECT_EQ(femaleButtons.activeSelf(), female);
    EXPECT_EQ(maleButtons.activeSelf(), !female);
    // Shirt indices start at 0, so 1 is the second shirt. The first is checked as well, since
    // equipping must hide the others.
    screen.EquipShirt(1);
    EXPECT_EQ(actor.currentShirtIndex, 1);
    EXPECT_TRUE(actor.shirts[1].isShown());
    EXPECT_FALSE(actor.shirts[0].isShown());
  }
}

}  // namespace
}  // namespace game
