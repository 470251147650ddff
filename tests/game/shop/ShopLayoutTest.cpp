// The shop's HUD and panels laid out at the window sizes a player may have,
// 4:3, 16:9 and wider: what a player reads or presses never overlaps
// something else, never leaves the window, and its text fits its box.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "tests/game/shop/PlayerDriver.h"

namespace game::testing {
namespace {

namespace eui = engine::ui;
using engine::SceneObject;

struct WindowSize {
  int width, height;
};
const WindowSize kSizes[] = {{960, 720}, {1280, 720}, {1600, 1200}, {1920, 1080}, {2560, 1080}};

// The longest texts the game puts into labels whose text changes.
const std::pair<const char*, const char*> kLongestTexts[] = {
    {"HUD/Ordering/Order Menu/Laptop/Screen/Bottom Bar/Status", "Not enough money to place the order."},
    {"HUD/Gameplay/Notice/Text", "The box still holds stock: place it on a shelf first."},
    {"HUD/Gameplay/Cash/Amount", "99999.99"},
    {"HUD/Ordering/Order Menu/Laptop/Screen/Bottom Bar/Total", "$10800.00"},
    {"HUD/Keypad/Bill", "1234.56"},
    {"HUD/Keypad/Display/Entry", "1234.56"},
    {"HUD/Register/Total", "Total $1234.56"},
    {"HUD/Register/Received", "Received $1234.56"},
    {"HUD/Register/Giving", "Giving: $1234.56"},
    {"HUD/Register/Changes", "Changes: $1234.56"},
    {"HUD/Gameplay/Interact/Text", "Set Price"},
    {"HUD/Gameplay/PickAndPlace/Text", "Place"},
};

bool IsAncestor(const SceneObject& a, const SceneObject& b) {
  for (const engine::Transform* t = b.transform().parent(); t; t = t->parent())
    if (&t->object() == &a) return true;
  return false;
}

std::string PathOf(const SceneObject& o) {
  std::string path = o.name;
  for (const engine::Transform* t = o.transform().parent(); t; t = t->parent())
    path = t->object().name + "/" + path;
  return path;
}

bool Overlap(const eui::Rect& a, const eui::Rect& b) {
  constexpr float kSlack = 0.5f;  // edges that touch are fine
  return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width && a.y + kSlack < b.y + b.height &&
         b.y + kSlack < a.y + a.height;
}

class ShopLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = StartShop();
    for (auto [path, text] : kLongestTexts) {
      SceneObject* o = world->scene().FindIncludingInactive(path);
      auto* label = o ? o->GetComponent<eui::Text>() : nullptr;
      ASSERT_NE(label, nullptr) << path;
      label->text = text;
    }
    // The laptop grows from nothing as it opens.
    Object("HUD/Ordering/Order Menu").transform().SetLocalScale(glm::vec3(1));
  }
  void TearDown() override { engine::Screen::SetSize(1280, 720); }

  SceneObject& Object(const std::string& path) {
    SceneObject* o = world->scene().FindIncludingInactive(path);
    if (!o) ADD_FAILURE() << "no " << path;
    return *o;
  }

  // Shows the objects (and what holds them) as the game shows them together.
  void Show(const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
      for (engine::Transform* t = &Object(path).transform(); t; t = t->parent()) t->object().SetActive(true);
    world->runtime().Get<eui::UiSystem>().Layout();
  }
  void Hide(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) Object(path).SetActive(false);
  }

  // What a player reads or presses under a root, shown now.
  static void Controls(SceneObject& o, std::vector<SceneObject*>& out) {
    if (!o.activeInHierarchy()) return;
    auto* text = o.GetComponent<eui::Text>();
    if ((text && !text->plainText().empty()) || o.GetComponent<eui::Button>() ||
        o.GetComponent<eui::Slider>() || o.GetComponent<eui::Toggle>())
      out.push_back(&o);
    for (engine::Transform* child : o.transform().children()) Controls(child->object(), out);
  }

  // Every fault found, a line each, so that a failure lists them all.
  std::vector<std::string> Check(const std::vector<std::string>& roots, const std::string& screen) {
    std::vector<std::string> problems;
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    std::vector<SceneObject*> all;
    for (const std::string& path : roots) {
      SceneObject& root = Object(path);
      const eui::Rect r = root.GetComponent<eui::Widget>()->rect();
      if (r.x < -0.5f || r.y < -0.5f || r.x + r.width > width + 0.5f || r.y + r.height > height + 0.5f)
        problems.push_back(fmt::format("{}: {} reaches past the window", screen, path));
      all.push_back(&root);
      Controls(root, all);
    }
    for (size_t i = 0; i < all.size(); ++i) {
      if (auto* text = all[i]->GetComponent<eui::Text>(); text && !text->plainText().empty()) {
        const float lineHeight = eui::Font::Regular().LineHeight(text->usedFontSize()) * text->lineSpacing;
        const glm::vec2 size = text->GetComponent<eui::Widget>()->size();
        bool wide = false;
        for (const auto& g : text->glyphs()) wide = wide || g.pen.x < -0.5f || g.pen.x > size.x;
        // Labels shrink to fit; much smaller than meant is too small to read.
        if (wide || static_cast<float>(text->lineCount()) * lineHeight > size.y + 0.5f ||
            text->usedFontSize() < 0.75f * text->fontSize)
          problems.push_back(fmt::format("{}: \"{}\" does not fit {} ({} lines of {:.0f} in {:.0f} x {:.0f})",
                                         screen, text->plainText(), PathOf(*all[i]), text->lineCount(),
                                         text->usedFontSize(), size.x, size.y));
      }
      for (size_t j = i + 1; j < all.size(); ++j) {
        if (all[i] == all[j] || IsAncestor(*all[i], *all[j]) || IsAncestor(*all[j], *all[i])) continue;
        if (Overlap(all[i]->GetComponent<eui::Widget>()->rect(), all[j]->GetComponent<eui::Widget>()->rect()))
          problems.push_back(fmt::format("{}: {} overlaps {}", screen, PathOf(*all[i]), PathOf(*all[j])));
      }
    }
    return problems;
  }

  std::unique_ptr<engine::testing::TestWorld> world;
};

TEST_F(ShopLayoutTest, NothingOverlapsFrom960x720Up) {
  // Walking: a button of each row of the action column that can be up at once
  // (run and jump are never offered), the tutorial card, the objective line, a notice.
  const std::vector<std::string> walking = {
      "HUD/Gameplay/Cash",      "HUD/Gameplay/Served",   "HUD/Gameplay/Cards",    "HUD/Pause",
      "HUD/Gameplay/Objective", "HUD/Gameplay/Tutorial", "HUD/Gameplay/Notice",   "HUD/Gameplay/PickAndPlace",
      "HUD/Gameplay/PutBack",   "HUD/Gameplay/Interact", "HUD/Gameplay/OpenDeck", "HUD/Gameplay/Throw"};
  // The other screens, each with the pause button over it.
  const std::vector<std::vector<std::string>> screens = {
      walking,
      {"HUD/Gameplay/Cash", "HUD/Gameplay/Served", "HUD/Gameplay/Cards", "HUD/Gameplay/Objective",
       "HUD/Gameplay/Exit", "HUD/Pause"},  // seated at the counter
      {"HUD/Ordering/Delivery Timer", "HUD/Pause"},
      {"HUD/PricePanel/Window", "HUD/Pause"},
      {"HUD/Ordering/Order Menu/Laptop", "HUD/Pause"},
      {"HUD/Card Collection/Window", "HUD/Pause"},
      {"HUD/Keypad", "HUD/Pause"},
      {"HUD/Register", "HUD/Pause"},
      {"HUD/PauseMenu/Window", "HUD/Pause"},
      {"HUD/SettingsPanel/Window"},
      {"HUD/Tutorial Complete/Window", "HUD/Pause"},
  };
  std::vector<std::string> problems;
  for (const WindowSize& size : kSizes) {
    engine::Screen::SetSize(size.width, size.height);
    for (const auto& screen : screens) {
      Show(screen);
      for (auto& p : Check(screen, fmt::format("{}x{} {}", size.width, size.height, screen.front())))
        problems.push_back(p);
      Hide(screen);
    }
  }
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

}  // namespace
}  // namespace game::testing
