/*
 * Checks how ScrollViewNormalizer sizes a list's content and spaces its entries along one or both
 * axes. Build gives the content a size of 123 by 77 and puts each entry at (5, 7), so a value left
 * alone is easy to tell from a computed one. The first pass has run by the time Build returns, and
 * the tests then compare the content's sizeDelta and the entries' positions in child order.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Create.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "game/shell/ScrollViewNormalizer.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

namespace ui = engine::ui;
using engine::testing::TestWorld;

class ScrollViewNormalizerTest : public ::testing::Test {
 protected:
  // A list whose entries have these sizes; the normalizer runs when the build closes.
  ScrollViewNormalizer& Build(std::vector<glm::vec2> entrySizes, bool horizontal, bool vertical) {
    // The scope stays open until the return, which holds the normalizer back until its references
    // and flags below are set.
    engine::Scene::BuildScope scope(world.scene());
    auto& canvas = ui::CreateCanvas(world.scene(), "Canvas");
    view = &ui::CreateScrollView(canvas.transform(), "List", {400.0f, 300.0f});
    content = view->content.get();
    content->Place(ui::Alignment::Center, {0.0f, 0.0f}, {123.0f, 77.0f});
    for (size_t i = 0; i < entrySizes.size(); ++i)
      ui::CreateWidget(content->transform(), "Entry " + std::to_string(i), entrySizes[i]).anchoredPosition = {
          5.0f, 7.0f};
    auto& normalizer = canvas.object().AddComponent<ScrollViewNormalizer>();
    normalizer.scrollRect = view;
    normalizer.content = content;
    normalizer.normalizeHorizontal = horizontal;
    normalizer.normalizeVertical = vertical;
    return normalizer;
  }
  std::vector<glm::vec2> Positions() {
    std::vector<glm::vec2> out;
    for (auto* child : content->transform().children())
      out.push_back(child->object().GetComponent<ui::Widget>()->anchoredPosition);
    return out;
  }

  TestWorld world;
  ui::ScrollView* view = nullptr;
  ui::Widget* content = nullptr;
};

TEST_F(ScrollViewNormalizerTest, HorizontalEntriesSitCentredInEqualSlots) {
  Build({{100, 50}, {200, 50}, {300, 50}}, true, false);
  // The width is 100 + 200 + 300 = 600. Three slots of 600 / 3 = 200 have their centres at -200, 0
  // and 200 whatever each entry's own width, and height and y stay as they were.
  EXPECT_EQ(content->sizeDelta, glm::vec2(600.0f, 77.0f));
  EXPECT_EQ(Positions(), (std::vector<glm::vec2>{{-200, 7}, {0, 7}, {200, 7}}));
}

TEST_F(ScrollViewNormalizerTest, VerticalEntriesStartAtTheTop) {
  Build({{80, 50}, {80, 50}, {80, 200}}, false, true);
  // The height is 50 + 50 + 200 = 300, which gives three slots of 100.
  EXPECT_EQ(content->sizeDelta, glm::vec2(123.0f, 300.0f));
  // y runs down: the first slot is the topmost.
  EXPECT_EQ(Positions(), (std::vector<glm::vec2>{{5, -100}, {5, 0}, {5, 100}}));
}

TEST_F(ScrollViewNormalizerTest, WithBothAxesTheVerticalRuleDecidesTheSize) {
  Build({{100, 40}, {300, 60}}, true, true);
  // The height is 40 + 60 = 100, but the width ends at 123 and not at the sum of 400. The x slots
  // are therefore 123 / 2 wide with centres at a quarter of 123 either side, and the y slots are
  // 50 high.
  EXPECT_EQ(content->sizeDelta, glm::vec2(123.0f, 100.0f));
  EXPECT_EQ(Positions(), (std::vector<glm::vec2>{{-123.0f / 4, -25}, {123.0f / 4, 25}}));
}

TEST_F(ScrollViewNormalizerTest, RunsAgainEachTimeItIsEnabled) {
  auto& normalizer = Build({{100, 50}}, true, false);
  EXPECT_EQ(content->sizeDelta.x, 100.0f);
  // This entry comes after the first pass, so it counts only once the normalizer is enabled again:
  // 100 + 50 = 150, two slots of 75, the second centred at 37.5.
  ui::CreateWidget(content->transform(), "Late entry", {50, 50});
  normalizer.SetEnabled(false);
  normalizer.SetEnabled(true);
  EXPECT_EQ(content->sizeDelta.x, 150.0f);
  EXPECT_EQ(Positions()[1].x, 37.5f);
}

TEST_F(ScrollViewNormalizerTest, NothingToDoLeavesTheListAsItIs) {
  struct Case {
    const char* what;
    std::vector<glm::vec2> entries;
    bool horizontal, vertical;
  } cases[] = {{"no entries", {}, true, true}, {"no axis", {{100, 50}, {20, 20}}, false, false}};
  for (const auto& c : cases) {
    Build(c.entries, c.horizontal, c.vertical);
    EXPECT_EQ(content->sizeDelta, glm::vec2(123.0f, 77.0f)) << c.what;
    for (auto p : Positions()) EXPECT_EQ(p, glm::vec2(5.0f, 7.0f)) << c.what;
  }
  EXPECT_EQ(world.log().CountAtLevel(engine::LogLevel::Error), 0);
}

TEST_F(ScrollViewNormalizerTest, UnassignedReferencesAreAnError) {
  auto& normalizer = Build({{100, 50}}, true, false);
  // Build's own pass had both references, so the two errors come from the two direct calls. The
  // content is put back before scrollRect is cleared, so each reference is tested missing on its
  // own.
  normalizer.content = nullptr;
  normalizer.NormalizeContent();
  normalizer.content = content;
  normalizer.scrollRect = nullptr;
  normalizer.NormalizeContent();
  EXPECT_EQ(world.log().Count("ScrollRect or Content is not assigned."), 2);
  EXPECT_EQ(world.log().CountAtLevel(engine::LogLevel::Error), 2);
}

}  // namespace
}  // namespace game
