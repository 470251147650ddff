/*
 * Checks how characters get their names and clothes, from the components on a character up to the
 * panel that dresses the selected one. Characters are built in code by MakeCharacter with a known
 * number of items per slot, and Shown reads back what is visible, so the tests compare the scene
 * itself with the stored indices. Random draws are seeded where a test depends on them, and time
 * is advanced by hand to fall on either side of the dressing delay. The last test puts two
 * characters in the selection to show that a change reaches just the presented one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Create.h"
#include "game/studio/staff/CharacterCustomization.h"
#include "game/studio/staff/CharacterSelectionManager.h"
#include "game/studio/staff/CustomizationUIManager.h"
#include "game/studio/staff/RandomCharacterCustomization.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using engine::testing::TestWorld;

// The size is deduced, so name tables of different lengths can share this linear search.
template <size_t N>
bool In(const std::array<std::string_view, N>& table, const std::string& name) {
  return std::find(table.begin(), table.end(), name) != table.end();
}

// A character with `counts` items per slot, each item one part under the root.
struct Dressed {
  // The scene owns the objects; these are plain pointers, not to be used once the root is
  // destroyed.
  engine::SceneObject* root = nullptr;
  // Null when the character was built without customization.
  CharacterCustomization* customization = nullptr;
  RandomCharacterCustomization* random = nullptr;
};

// The build scope covers the whole function, so the flags and items are in place before it closes.
// The default counts give the first two slots four items and the last two three, so index 3 is
// valid for a shirt but outside for glasses and shoes.
Dressed MakeCharacter(engine::Scene& scene, bool isLabor, bool isFemale = false,
                      bool withCustomization = true, std::array<int, 4> counts = {4, 4, 3, 3}) {
  engine::Scene::BuildScope scope(scene);
  Dressed d;
  d.root = &scene.CreateObject("Character");
  // The dressing first, so that a hidden candidate draws its name when shown.
  d.random = &d.root->AddComponent<RandomCharacterCustomization>();
  d.random->isLabor = isLabor;
  // Leaves the character with the random dressing alone, the case in which it finds nothing to
  // dress.
  if (!withCustomization) return d;
  d.customization = &d.root->AddComponent<CharacterCustomization>();
  d.customization->isFemale = isFemale;
  for (int s = 0; s < kClothingSlotCount; ++s)
    for (int i = 0; i < counts[static_cast<size_t>(s)]; ++i) {
      auto& part =
          scene.CreateObject("Item" + std::to_string(s) + "_" + std::to_string(i), &d.root->transform());
      // The nested braces make one item whose list of parts holds a single object.
      d.customization->Items(static_cast<ClothingSlot>(s))
          .push_back({{engine::Ref<engine::SceneObject>(part)}});
    }
  return d;
}

// Which item of the slot is shown, or -1 when not exactly one is.
int Shown(const CharacterCustomization& c, ClothingSlot slot) {
  // Counting as well as remembering the index lets one comparison prove that the other items are
  // hidden. With items 0 and 2 both visible, shown ends at 2 but count is 2, so the result is -1.
  int shown = -1, count = 0;
  const auto& items = c.Items(slot);
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].isShown()) shown = static_cast<int>(i), ++count;
  return count == 1 ? shown : -1;
}

// Thirty seeds with both genders give sixty names. The seed is set once per pair, so the second
// character continues the sequence of the first.
TEST(CharacterNameTest, NamesComeFromTheTablesOfTheCharactersGender) {
  TestWorld world;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    engine::Random::InitState(seed);
    for (bool female : {false, true}) {
      Dressed d = MakeCharacter(world.scene(), /*isLabor=*/true, female);
      const CharacterCustomization& c = *d.customization;
      ASSERT_TRUE(c.GetFullName().has_value());
      const std::string full = *c.GetFullName();
      // Exactly one space means that it is the separator and that neither half brings one of its
      // own.
      EXPECT_EQ(std::count(full.begin(), full.end(), ' '), 1) << full;
      EXPECT_EQ(full, c.firstName + " " + c.lastName);
      EXPECT_TRUE(female ? In(CharacterCustomization::femaleFirstNames, c.firstName)
                         : In(CharacterCustomization::maleFirstNames, c.firstName))
          << c.firstName;
      EXPECT_TRUE(In(CharacterCustomization::lastNames, c.lastName)) << c.lastName;
      world.scene().Destroy(*d.root);
    }
  }
  world.Step();
}

// The holder is inactive, so no activation draws a name first. GetFullName merely reports what
// exists and stays empty until GenerateAndGetName makes the draw; later calls return that same
// name.
TEST(CharacterNameTest, ANameIsDrawnOnceAndKept) {
  TestWorld world;
  auto& held = world.scene().CreateObject("Inactive");
  held.SetActive(false);
  auto& c = held.AddComponent<CharacterCustomization>();
  EXPECT_FALSE(c.GetFullName().has_value());
  std::string first = c.GenerateAndGetName();
  EXPECT_EQ(c.GenerateAndGetName(), first);
  EXPECT_EQ(c.GetFullName(), first);
}

TEST(CharacterClothingTest, EquipShowsOneItemPerSlotAndIgnoresIndicesOutside) {
  TestWorld world;
  Dressed d = MakeCharacter(world.scene(), /*isLabor=*/true);
  CharacterCustomization& c = *d.customization;
  // Item 0 is visible in all slots before anything is equipped, which is the baseline for the
  // untouched slots below.
  for (int s = 0; s < kClothingSlotCount; ++s) EXPECT_EQ(Shown(c, static_cast<ClothingSlot>(s)), 0);
  c.EquipGlasses(2);
  c.EquipShirt(3);
  EXPECT_EQ(Shown(c, ClothingSlot::Glasses), 2);
  EXPECT_EQ(Shown(c, ClothingSlot::Shirt), 3);
  // Glasses have items 0 to 2, so 3 is the first index past the end. A rejected index must leave
  // both the visible item and the stored index at 2.
  for (int bad : {-1, 3, 99}) c.EquipGlasses(bad);
  c.EquipShoes(3);
  EXPECT_EQ(Shown(c, ClothingSlot::Glasses), 2);
  EXPECT_EQ(c.currentGlassesIndex, 2);
  EXPECT_EQ(Shown(c, ClothingSlot::Shoes), 0);
  EXPECT_EQ(Shown(c, ClothingSlot::Head), 0);
}

// The two advances add up to 0.05 + 0.06 = 0.11 seconds, so the checks fall just before and just
// after the tenth of a second.
TEST(RandomDressingTest, ALaborerIsShownAtOnceAndDressedAfterATenthOfASecond) {
  TestWorld world;
  engine::Random::InitState(3);
  Dressed d = MakeCharacter(world.scene(), /*isLabor=*/true);
  EXPECT_TRUE(d.root->activeSelf());
  EXPECT_FALSE(d.random->isCustomized);
  world.Advance(0.05f);
  EXPECT_FALSE(d.random->isCustomized);
  world.Advance(0.06f);
  EXPECT_TRUE(d.random->isCustomized);
  EXPECT_EQ(world.log().Count("Random"), 1);
  for (int s = 0; s < kClothingSlotCount; ++s) {
    auto slot = static_cast<ClothingSlot>(s);
    // The dressing's result is not fixed here; what must hold is that the visible item and the
    // stored index agree in each slot.
    EXPECT_EQ(Shown(*d.customization, slot), d.customization->CurrentIndex(slot));
  }
  // Once only: a second call changes nothing and logs nothing.
  int shirt = d.customization->currentShirtIndex;
  d.random->DoRandomCustomization();
  EXPECT_EQ(world.log().Count("Random"), 1);
  EXPECT_EQ(d.customization->currentShirtIndex, shirt);
}

// Dressing is called directly, without waiting for the delay. If the draws are even, the chance
// that one item of four is missed in sixty tries is 0.75 to the 60th, about 3 in 100 million, and
// the fixed seeds make the outcome repeatable.
TEST(RandomDressingTest, TheDressingDrawsEveryItemOfASlot) {
  TestWorld world;
  std::array<std::set<int>, 4> seen;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    engine::Random::InitState(seed);
    Dressed d = MakeCharacter(world.scene(), /*isLabor=*/true);
    d.random->DoRandomCustomization();
    for (int s = 0; s < kClothingSlotCount; ++s)
      seen[static_cast<size_t>(s)].insert(d.customization->CurrentIndex(static_cast<ClothingSlot>(s)));
    world.scene().Destroy(*d.root);
  }
  world.Step();
  EXPECT_EQ(seen[0].size(), 4u);
  EXPECT_EQ(seen[1].size(), 4u);
  EXPECT_EQ(seen[2].size(), 3u);
  EXPECT_EQ(seen[3].size(), 3u);
}

TEST(RandomDressingTest, AStaffCandidateIsHiddenYetDressedAndNamedAnewWhenShown) {
  TestWorld world;
  Dressed d = MakeCharacter(world.scene(), /*isLabor=*/false);
  EXPECT_FALSE(d.root->activeSelf());
  // Dressed while still hidden.
  world.Advance(0.12f);
  // The delay runs out although the object is inactive, so the dressing must not depend on the
  // candidate being shown.
  EXPECT_TRUE(d.random->isCustomized);
  EXPECT_FALSE(d.root->activeSelf());
  // A name asked for before the candidate was first shown...
  d.customization->FullName = "Before Shown";
  EXPECT_EQ(d.customization->GenerateAndGetName(), "Before Shown");
  d.root->SetActive(true);
  // ...is replaced by the draw of its first activation, which keeps its clothes.
  std::string name = d.customization->GenerateAndGetName();
  EXPECT_NE(name, "Before Shown");
  EXPECT_TRUE(In(CharacterCustomization::lastNames, d.customization->lastName));
  EXPECT_EQ(Shown(*d.customization, ClothingSlot::Shirt), d.customization->currentShirtIndex);
  d.root->SetActive(false);
  d.root->SetActive(true);
  // Hiding and showing again must not draw a second time: just the first activation replaces the
  // name.
  EXPECT_EQ(d.customization->GenerateAndGetName(), name);
}

TEST(RandomDressingTest, ACharacterWithoutCustomizationLogsAnErrorWhenDue) {
  TestWorld world;
  Dressed d = MakeCharacter(world.scene(), /*isLabor=*/true, false, /*withCustomization=*/false);
  world.Advance(0.12f);
  EXPECT_TRUE(world.log().Contains("CharacterCustomization component not found on the character."));
  // The flag is set even though nothing could be dressed, so it means that the attempt was made,
  // not that it succeeded.
  EXPECT_TRUE(d.random->isCustomized);
}

TEST(ClothingPanelTest, TheSelectedTabChoosesTheSlotThatAnItemButtonDresses) {
  TestWorld world;
  engine::Scene& scene = world.scene();
  auto& selection = scene.CreateObject("Selection").AddComponent<CharacterSelectionManager>();
  Dressed presented = MakeCharacter(scene, true);
  Dressed other = MakeCharacter(scene, true);
  selection.AddCharacter(*other.root);
  selection.AddCharacter(*presented.root);
  // Characters are indexed in the order they were added, so 1 is the presented one and 0 the
  // other.
  selection.currentCharacterIndex = 1;
  auto& canvas = engine::ui::CreateCanvas(scene, "HUD");
  auto& panel = scene.CreateObject("Clothing", &canvas.transform()).AddComponent<CustomizationUIManager>();
  // Tabs and header buttons are parallel lists: index t in both stands for clothing slot t.
  for (int t = 0; t < kClothingSlotCount; ++t) {
    panel.tabs.emplace_back(scene.CreateObject("Tab " + std::to_string(t), &panel.transform()));
    auto& header = engine::ui::CreateButton(panel.transform(), "Header " + std::to_string(t), "", {60, 30});
    // A distinct pressed colour shows later that selecting a tab recolours the normal state and
    // leaves this one alone.
    header.pressedColor = {0, 0, 1, 1};
    panel.tabButtons.emplace_back(header);
  }
  world.Step(2);
  EXPECT_EQ(panel.currentTabIndex, 0);
  EXPECT_TRUE(panel.tabs[0]->activeSelf());

  panel.SelectTab(2);
  for (int t = 0; t < kClothingSlotCount; ++t) {
    EXPECT_EQ(panel.tabs[t]->activeSelf(), t == 2) << t;
    EXPECT_EQ(panel.tabButtons[t]->normalColor, t == 2 ? panel.selectedTabColor : panel.defaultTabColor) << t;
    EXPECT_EQ(panel.tabButtons[t]->pressedColor, glm::vec4(0, 0, 1, 1)) << t;
  }
  // Read before equipping, because the test needs to see that the presented character's shirt and
  // the other character's glasses stay as they were.
  const int shirt = Shown(*presented.customization, ClothingSlot::Shirt);
  const int otherGlasses = Shown(*other.customization, ClothingSlot::Glasses);
  panel.EquipItem(1);
  EXPECT_EQ(Shown(*presented.customization, ClothingSlot::Glasses), 1);
  EXPECT_EQ(Shown(*presented.customization, ClothingSlot::Shirt), shirt);
  EXPECT_EQ(Shown(*other.customization, ClothingSlot::Glasses), otherGlasses);
  // A tab outside the panel is ignored; the glasses tab stays.
  panel.SelectTab(4);
  // With four tabs the valid indices are 0 to 3, so 4 is the first outside. The next EquipItem
  // still dresses the glasses, which shows that the rejected call did not disturb the slot in use.
  EXPECT_EQ(panel.currentTabIndex, 2);
  panel.EquipItem(2);
  EXPECT_EQ(Shown(*presented.customization, ClothingSlot::Glasses), 2);
}

}  // namespace
}  // namespace game
