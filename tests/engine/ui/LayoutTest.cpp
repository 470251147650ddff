/*
 * Checks how widgets get their window rectangles, from anchors, pivots and canvas scale to the
 * stacking and grid groups, and how they are found by path. Most tests build a small tree under
 * the fixture's root, change its settings, run ui().Layout() and then read the rects. That order
 * matters, because the expected values belong to the latest layout pass. Rects are in window
 * pixels with y growing downwards, while sizes and offsets are set in canvas units.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Find.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::ui {
namespace {

using LayoutTest = UiFixture;

// Compares the four parts separately, so one failure shows which of them are off. The 0.01 pixel
// tolerance absorbs float error from scaling and turning. Failures are reported at these lines,
// not at the caller.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 0.01f);
  EXPECT_NEAR(r.y, y, 0.01f);
  EXPECT_NEAR(r.width, w, 0.01f);
  EXPECT_NEAR(r.height, h, 0.01f);
}

// The scale is the smaller of width / 1280 and height / 720. For 1600 x 1200 that is min(1.25,
// 1.67) = 1.25, so the 100 x 50 widget becomes 125 x 62.5. Its left edge is 1600 - 10 * 1.25 - 125
// = 1462.5 and its top is 1200 - 20 * 1.25 - 62.5 = 1112.5.
TEST_F(LayoutTest, AnchorsAndPivotPlaceTheRectInWindowPixels) {
  Widget& w = CreateWidget(root(), "W");
  struct Case {
    glm::ivec2 screen;
    Alignment alignment;
    glm::vec2 position;
    Rect expected;
  };
  // Scale follows the height (1.5 at 1080 lines); a wider window gives room at the sides,
  // a narrower one (4:3) fits the width and gives room above and below.
  const Case cases[] = {
      {{1280, 720}, Alignment::TopLeft, {10, 20}, {10, 20, 100, 50}},
      {{1280, 720}, Alignment::Center, {0, 0}, {590, 335, 100, 50}},
      {{1280, 720}, Alignment::BottomRight, {-10, -20}, {1170, 650, 100, 50}},
      {{1920, 1080}, Alignment::TopLeft, {10, 20}, {15, 30, 150, 75}},
      {{2400, 1080}, Alignment::TopRight, {-10, 0}, {2235, 0, 150, 75}},
      {{640, 360}, Alignment::Bottom, {0, 0}, {295, 335, 50, 25}},
      {{960, 720}, Alignment::TopLeft, {10, 20}, {7.5f, 15, 75, 37.5f}},
      {{960, 720}, Alignment::Center, {0, 0}, {442.5f, 341.25f, 75, 37.5f}},
      {{1600, 1200}, Alignment::BottomRight, {-10, -20}, {1462.5f, 1112.5f, 125, 62.5f}},
  };
  for (const Case& c : cases) {
    // The same widget is reused for every case, so the new screen size and placement must both be
    // set before the layout pass.
    Screen::SetSize(c.screen.x, c.screen.y);
    w.Place(c.alignment, c.position, {100, 50});
    ui().Layout();
    SCOPED_TRACE(c.screen.x);
    ExpectRect(w.rect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
  }
}

TEST_F(LayoutTest, StretchKeepsMarginsAndChildrenNestInsideTheirParent) {
  Widget& panel = CreateWidget(root(), "Panel");
  panel.Stretch(100, 50, 100, 50);
  Widget& child = CreateWidget(panel.transform(), "Child");
  // The anchors span the right half of the 1080-wide panel: 540 units starting at x = 100 + 540 =
  // 640. With stretched anchors sizeDelta is added to that span, so -20 leaves 520, and the zero
  // pivot keeps the left edge on the anchor.
  child.anchorMin = {0.5f, 0.0f};
  child.anchorMax = {1.0f, 1.0f};
  child.pivot = {0, 0};
  child.sizeDelta = {-20, 0};
  ui().Layout();
  ExpectRect(panel.rect(), 100, 50, 1080, 620);
  ExpectRect(child.rect(), 640, 50, 520, 620);
  EXPECT_EQ(child.size(), glm::vec2(520, 620));
}

// The pivot is the widget's centre, (640, 360). Doubling 100 x 40 about it gives 200 x 80 from
// (540, 320); a quarter turn swaps the sides to 40 x 100 from (620, 310).
TEST_F(LayoutTest, TransformScaleAndTurnWorkAboutThePivot) {
  Widget& w = CreateWidget(root(), "W", {100, 40});
  w.transform().SetLocalScale({2, 2, 1});
  ui().Layout();
  ExpectRect(w.rect(), 540, 320, 200, 80);
  w.transform().SetLocalScale({1, 1, 1});
  w.transform().SetLocalEulerAngles({0, 0, 90});
  ui().Layout();
  ExpectRect(w.rect(), 620, 310, 40, 100);
  // This point is 40 below the pivot: within the turned half height of 50, but beyond the unturned
  // 20. The next point is 40 to the right, where the two half widths are 20 and 50.
  EXPECT_TRUE(w.ContainsWindowPoint({640, 400}));   // inside the turned rect
  EXPECT_FALSE(w.ContainsWindowPoint({680, 360}));  // inside the unturned one only
  w.transform().SetLocalScale({0, 0, 1});
  ui().Layout();
  EXPECT_FALSE(w.ContainsWindowPoint({640, 360}));  // squashed: hit by nothing
}

TEST_F(LayoutTest, FindsWidgetsByNameAndPath) {
  // Both rows hold a child named "Plus", so the name alone is ambiguous and the path has to pick
  // the right one.
  Canvas& menu = CreateCanvas(world.scene(), "OrderMenu");
  Widget& row = CreateWidget(menu.transform(), "Row 0");
  Button& plus = CreateButton(row.transform(), "Plus", "+");
  Widget& row1 = CreateWidget(menu.transform(), "Row 1");
  Button& plus1 = CreateButton(row1.transform(), "Plus", "+");

  EXPECT_EQ(Find<Button>(world.scene(), "OrderMenu/Row 0/Plus"), &plus);
  EXPECT_EQ(Find<Button>(world.scene(), "OrderMenu/Row 1/Plus"), &plus1);
  EXPECT_EQ(Find<Text>(world.scene(), "OrderMenu/Row 0/Plus/Text")->text, "+");
  EXPECT_EQ(Find<Button>(menu.transform(), "Row 1/Plus"), &plus1);
  EXPECT_EQ(Find<Button>(world.scene(), "OrderMenu/Row 2/Plus"), nullptr);
  EXPECT_EQ(Find<Slider>(world.scene(), "OrderMenu/Row 0/Plus"), nullptr);  // wrong component

  // Hiding the row hides the button below it as well. A search from the scene then skips it unless
  // the third argument asks for inactive objects.
  row.object().SetActive(false);
  EXPECT_EQ(Find<Button>(world.scene(), "OrderMenu/Row 0/Plus"), nullptr);
  EXPECT_EQ(Find<Button>(world.scene(), "OrderMenu/Row 0/Plus", true), &plus);
  EXPECT_EQ(Find<Button>(menu.transform(), "Row 0/Plus"), &plus);  // below an object: hidden ones too
}

TEST_F(LayoutTest, VerticalGroupStacksChildrenAndFitsItsHeight) {
  Widget& list = CreateWidget(root(), "List");
  list.Place(Alignment::TopLeft, {0, 0}, {300, 0});
  auto& group = list.object().AddComponent<VerticalLayoutGroup>();
  // The second and fourth values are the top and bottom padding, the other two the sides. Rows
  // start at y = 20 and advance by 30 + 4, giving 20, 54 and 88; their width is 300 - 10 - 10 =
  // 280.
  group.padding = {10, 20, 10, 5};
  group.spacing = 4;
  group.stretchChildren = true;
  group.fitToContent = true;
  std::vector<Widget*> rows;
  for (int i = 0; i < 3; ++i) rows.push_back(&CreateWidget(list.transform(), "Row " + std::to_string(i), {50, 30}));
  // Neither this widget nor the hidden one may take a slot: each would add 34 to the fitted height
  // of 123.
  Widget& skipped = CreateWidget(list.transform(), "Ignored", {50, 30});
  skipped.ignoreLayout = true;
  Widget& hidden = CreateWidget(list.transform(), "Hidden", {50, 30});
  hidden.object().SetActive(false);
  ui().Layout();
  ExpectRect(rows[0]->rect(), 10, 20, 280, 30);
  ExpectRect(rows[1]->rect(), 10, 54, 280, 30);
  ExpectRect(rows[2]->rect(), 10, 88, 280, 30);
  EXPECT_FLOAT_EQ(list.size().y, 20 + 3 * 30 + 2 * 4 + 5);
}

// Cells fill a row before starting the next. Index 6 is row 2, column 0, so its y is 2 * (80 + 10)
// = 180, and the short last row still counts in full towards the height.
TEST_F(LayoutTest, GridFillsRowsAndGrowsWithItsEntries) {
  Widget& grid = CreateWidget(root(), "Grid");
  grid.Place(Alignment::TopLeft, {0, 0}, {350, 0});
  auto& group = grid.object().AddComponent<GridLayoutGroup>();
  group.cellSize = {100, 80};
  group.spacing = {10, 10};
  group.fitToContent = true;
  std::vector<Widget*> cells;
  for (int i = 0; i < 7; ++i) cells.push_back(&CreateWidget(grid.transform(), "Cell"));
  ui().Layout();
  EXPECT_EQ(group.ColumnsFor(350, 7), 3);  // 3 x 100 + 2 x 10 fits 350, 4 columns do not
  ExpectRect(cells[0]->rect(), 0, 0, 100, 80);
  ExpectRect(cells[2]->rect(), 220, 0, 100, 80);
  ExpectRect(cells[3]->rect(), 0, 90, 100, 80);
  ExpectRect(cells[6]->rect(), 0, 180, 100, 80);
  EXPECT_FLOAT_EQ(grid.size().y, 3 * 80 + 2 * 10);
  // A set column count overrides the one derived from the width: seven columns need 760 units and
  // are kept although the grid is 350 wide.
  group.columnCount = 7;
  ui().Layout();
  EXPECT_FLOAT_EQ(grid.size().y, 80);
}

}  // namespace
}  // namespace engine::ui
