/*
 * Checks the names and the clothing of generated characters. A name is drawn from the tables for
 * the character's kind and then kept, and equipping switches the objects of one slot so that a
 * single item shows. Both tests build their characters inside a build scope of a fresh world.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Scene.h"
#include "game/studio/staff/CharacterCustomization.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

// A template, so the same lookup works for each name table whatever its container type.
template <typename Table>
bool In(const Table& table, const std::string& name) {
  return std::find(table.begin(), table.end(), name) != table.end();
}

TEST(CharacterCustomizationTest, NamesComeFromTheTablesOfTheCharactersKind) {
  engine::testing::TestWorld world;
  for (bool female : {false, true}) {
    for (int i = 0; i < 20; ++i) {
      engine::Scene::BuildScope build(world.scene());
      auto& c = world.scene().CreateObject("Character").AddComponent<CharacterCustomization>();
      // The kind has to be set before the first name is generated, since it decides which table is
      // used.
      c.isFemale = female;
      EXPECT_TRUE(c.GetFullName().empty());
      const std::string first = c.GenerateAndGetName();
      // A second call must return the stored name rather than draw a new one.
      EXPECT_EQ(c.GenerateAndGetName(), first);
      EXPECT_TRUE(
          In(female ? CharacterCustomization::femaleFirstNames : CharacterCustomization::maleFirstNames,
             c.firstName));
      EXPECT_TRUE(In(CharacterCustomization::lastNames, c.lastName));
      EXPECT_EQ(std::count(first.begin(), first.end(), ' '), 1);
      EXPECT_EQ(first, c.firstName + " " + c.lastName);
    }
  }
}

TEST(CharacterCustomizationTest, EquippingShowsOneItemASlotAndIgnoresBadIndices) {
  engine::testing::TestWorld world;
  engine::Scene& scene = world.scene();
  CharacterCustomization* c = nullptr;
  {
    // The slots are filled before the scope closes; after it the first item of each is expected to
    // show without any equip call.
    engine::Scene::BuildScope build(scene);
    c = &scene.CreateObject("Character").AddComponent<CharacterCustomization>();
    for (int i = 0; i < 3; ++i) {
      c->glasses.emplace_back(scene.CreateObject("Glasses " + std::to_string(i)));
      c->shirts.emplace_back(scene.CreateObject("Shirt " + std::to_string(i)));
    }
  }
  EXPECT_TRUE(c->glasses[0]->activeSelf());
  EXPECT_FALSE(c->glasses[1]->activeSelf());
  c->EquipGlasses(1);
  EXPECT_FALSE(c->glasses[0]->activeSelf());
  EXPECT_TRUE(c->glasses[1]->activeSelf());
  EXPECT_TRUE(c->shirts[0]->activeSelf());
  // With three items the valid indices are 0 to 2, so these lie just outside on either side. Item
  // 1 must stay on.
  for (int bad : {-1, 3}) {
    c->EquipGlasses(bad);
    EXPECT_TRUE(c->glasses[1]->activeSelf());
  }
}

}  // namespace
}  // namespace game
