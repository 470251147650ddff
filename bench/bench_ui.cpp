// Layout and draw-list building of a screen of 200 widgets.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Create.h"
#include "engine/ui/Format.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "engine/ui/Widget.h"
#include "tests/support/TestWorld.h"

namespace {

using namespace engine;

// 40 rows, each a panel, a name label, a price label with colour markup, and a
// button with its label: 200 widgets, 40 of them in a scroll view's layout group.
struct Screen200 {
  testing::TestWorld world;
  // One non-owning pointer per row, in row order, so prices[i] is the label in "Row i". They point
  // into the scene of world and must not be used after it is gone.
  std::vector<ui::Text*> prices;

  Screen200() {
    auto& canvas = ui::CreateCanvas(world.scene(), "HUD");
    auto& view = ui::CreateScrollView(canvas.transform(), "List", {900, 640});
    auto& column = view.content->object().AddComponent<ui::VerticalLayoutGroup>();
    // At their created height the rows and gaps come to 40 * 70 + 39 * 6 = 3034 units in a view
    // 640 high, so most of the list lies outside it.
    column.fitToContent = true;
    column.stretchChildren = true;
    column.spacing = 6;
    for (int i = 0; i < 40; ++i) {
      auto& row = ui::CreateImage(view.content->transform(), "Row " + std::to_string(i),
                                  {0.2f, 0.2f, 0.25f, 1}, {900, 70});
      row.cornerRadius = 8;
      auto& name = ui::CreateText(row.transform(), "Name", "Booster Pack " + std::to_string(i), 24,
                                  ui::Alignment::Left, {1, 1, 1, 1});
      name.GetComponent<ui::Widget>()->Stretch(16, 0, 500, 0);
      // Starts empty; only BM_LayoutAndDraw200Widgets gives it text, so the other two benchmarks
      // run with blank prices.
      auto& price = ui::CreateText(row.transform(), "Price", "", 22, ui::Alignment::Left, {1, 1, 1, 1});
      price.GetComponent<ui::Widget>()->Stretch(420, 0, 220, 0);
      prices.push_back(&price);
      auto& plus = ui::CreateButton(row.transform(), "Plus", "Add", {160, 50});
      plus.GetComponent<ui::Widget>()->Place(ui::Alignment::Right, {-16, 0}, {160, 50});
    }
  }
};

// The screen is built before the loop and so is not timed. Each call of the function starts again
// with a new screen and blank prices.
void BM_LayoutAndDraw200Widgets(benchmark::State& state) {
  Screen200 screen;
  int frame = 0;
  for (auto _ : state) {
    // Labels change every frame, as timers and cash do.
    screen.prices[frame % 40]->text =
        "Cost Price <color=#FF7600>$" + ui::FormatF2(frame * 0.37f) + "</color>";
    ++frame;
    const engine::DrawList& list = ui::UiSystem::Get().BuildDrawList();
    benchmark::DoNotOptimize(list.commands.data());
  }
}
BENCHMARK(BM_LayoutAndDraw200Widgets)->Unit(benchmark::kMicrosecond);

// Layout without the draw list; no widget is changed between iterations, so every pass gets the
// same input.
void BM_Layout200Widgets(benchmark::State& state) {
  Screen200 screen;
  for (auto _ : state) ui::UiSystem::Get().Layout();
}
BENCHMARK(BM_Layout200Widgets)->Unit(benchmark::kMicrosecond);

void BM_TapHitTest200Widgets(benchmark::State& state) {
  Screen200 screen;
  // The same point is tested each time on an unchanged screen; DoNotOptimize keeps the unused
  // result from being optimized away.
  for (auto _ : state) benchmark::DoNotOptimize(ui::UiSystem::Get().Raycast({640, 360}));
}
BENCHMARK(BM_TapHitTest200Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
