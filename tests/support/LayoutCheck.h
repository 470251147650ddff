#pragma once
// Laying out a mode's HUD at the window sizes a player may have (4:3, 16:9 and
// wider) and finding what a player reads or presses that overlaps something
// else, leaves the window, or whose text does not fit its box.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"
#include "tests/support/TestWorld.h"

namespace engine::testing {

struct WindowSize {
  int width, height;
};
inline constexpr WindowSize kLayoutSizes[] = {
    {960, 720}, {1280, 720}, {1600, 1200}, {1920, 1080}, {2560, 1080}};

class LayoutCheck {
 public:
  explicit LayoutCheck(TestWorld& world) : world_(world) {}
  ~LayoutCheck() { Screen::SetSize(1280, 720); }

  SceneObject& Object(const std::string& path) {
    SceneObject* o = world_.scene().FindIncludingInactive(path);
    if (!o) ADD_FAILURE() << "no " << path;
    return *o;
  }
  void SetText(const std::string& path, const std::string& text) {
    auto* label = Object(path).GetComponent<ui::Text>();
    ASSERT_NE(label, nullptr) << path;
    label->text = text;
  }

  // Shows the objects (and what holds them) as the game shows them together.
  void Show(const std::vector<std::string>& paths) {
    for (const std::string& path : paths)
      for (Transform* t = &Object(path).transform(); t; t = t->parent()) t->object().SetActive(true);
    world_.runtime().Get<ui::UiSystem>().Layout();
  }
  void Hide(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) Object(path).SetActive(false);
  }

  // Every fault of each screen (the roots shown together) at every size, a
  // line each, so that a failure lists them all.
  std::vector<std::string> CheckScreens(const std::vector<std::vector<std::string>>& screens) {
    std::vector<std::string> problems;
    for (const WindowSize& size : kLayoutSizes) {
      Screen::SetSize(size.width, size.height);
      for (const auto& screen : screens) {
        Show(screen);
        for (auto& p : Check(screen, fmt::format("{}x{} {}", size.width, size.height, screen.front())))
          problems.push_back(p);
        Hide(screen);
      }
    }
    return problems;
  }

  std::vector<std::string> Check(const std::vector<std::string>& roots, const std::string& screen) {
    std::vector<std::string> problems;
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    std::vector<SceneObject*> all;
    for (const std::string& path : roots) {
      SceneObject& root = Object(path);
      const ui::Rect r = root.GetComponent<ui::Widget>()->rect();
      if (r.x < -0.5f || r.y < -0.5f || r.x + r.width > width + 0.5f || r.y + r.height > height + 0.5f)
        problems.push_back(fmt::format("{}: {} reaches past the window", screen, path));
      all.push_back(&root);
      Controls(root, all);
    }
    for (size_t i = 0; i < all.size(); ++i) {
      if (auto* text = all[i]->GetComponent<ui::Text>(); text && !text->plainText().empty()) {
        const float lineHeight = ui::Font::Regular().LineHeight(text->usedFontSize()) * text->lineSpacing;
        const glm::vec2 size = text->GetComponent<ui::Widget>()->size();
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
        if (Overlap(all[i]->GetComponent<ui::Widget>()->rect(), all[j]->GetComponent<ui::Widget>()->rect()))
          problems.push_back(fmt::format("{}: {} overlaps {}", screen, PathOf(*all[i]), PathOf(*all[j])));
      }
    }
    return problems;
  }

 private:
  static bool IsAncestor(const SceneObject& a, const SceneObject& b) {
    for (const Transform* t = b.transform().parent(); t; t = t->parent())
      if (&t->object() == &a) return true;
    return false;
  }
  static std::string PathOf(const SceneObject& o) {
    std::string path = o.name;
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
      path = t->object().name + "/" + path;
    return path;
  }
  static bool Overlap(const ui::Rect& a, const ui::Rect& b) {
    constexpr float kSlack = 0.5f;  // edges that touch are fine
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width && a.y + kSlack < b.y + b.height &&
           b.y + kSlack < a.y + a.height;
  }
  // What a player reads or presses under a root, shown now.
  static void Controls(SceneObject& o, std::vector<SceneObject*>& out) {
    if (!o.activeInHierarchy()) return;
    auto* text = o.GetComponent<ui::Text>();
    if ((text && !text->plainText().empty()) || o.GetComponent<ui::Button>() ||
        o.GetComponent<ui::Slider>() || o.GetComponent<ui::Toggle>())
      out.push_back(&o);
    for (Transform* child : o.transform().children()) Controls(child->object(), out);
  }

  TestWorld& world_;
};

}  // namespace engine::testing
