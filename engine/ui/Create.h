#pragma once
// Building UI trees in code, as scene builders and tests do. Each function
// makes one scene object (with a Widget) under a parent and returns its main
// component; the object's own name is the one given, so paths read naturally:
//
//   auto& hud = ui::CreateCanvas(scene, "HUD");
//   auto& menu = ui::CreatePanel(hud.transform(), "OrderMenu", {0.1f, 0.1f, 0.12f, 0.9f});
//   auto& plus = ui::CreateButton(menu.transform(), "Plus", "+", {60, 60});
//   plus.GetComponent<ui::Widget>()->Place(ui::Alignment::TopRight, {-20, 20}, {60, 60});
//   ui::Find<ui::Button>(scene, "HUD/OrderMenu/Plus");
//
// Children made here, by name:
//   button     "Text" (the label, stretched over the button)
//   slider     "Background", "Fill Area/Fill", "Handle Slide Area/Handle"
//   toggle     "Background/Checkmark", "Label"
//   scroll view "Content" (anchored to the top, full width; give it a layout
//              group with fitToContent, or a height, for its entries)
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Geometry.h"

namespace engine::ui {

class Button;
class Canvas;
class Image;
class ScrollView;
class Slider;
class Text;
class Toggle;
class Widget;

namespace colors {
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kInk{0.13f, 0.14f, 0.16f, 1.0f};
inline constexpr glm::vec4 kButton{0.96f, 0.96f, 0.97f, 1.0f};
inline constexpr glm::vec4 kTrack{0.32f, 0.34f, 0.38f, 1.0f};
inline constexpr glm::vec4 kAccent{0.22f, 0.56f, 0.92f, 1.0f};
}  // namespace colors

// A root object with a Canvas (reference 1280 x 720) and a Widget covering the window.
Canvas& CreateCanvas(Scene& scene, std::string name, int sortOrder = 0);
// An empty rectangle of this size, centred in its parent.
Widget& CreateWidget(Transform& parent, std::string name, glm::vec2 size = {100.0f, 100.0f});
// A coloured rectangle of this size, centred in its parent.
Image& CreateImage(Transform& parent, std::string name, glm::vec4 color = colors::kWhite,
                   glm::vec2 size = {100.0f, 100.0f});
// A background that fills its parent and blocks pointers behind it.
Image& CreatePanel(Transform& parent, std::string name, glm::vec4 color);
// A label that fills its parent; it does not take pointers.
Text& CreateText(Transform& parent, std::string name, std::string text, float fontSize = 24.0f,
                 Alignment alignment = Alignment::Center, glm::vec4 color = colors::kInk);
Button& CreateButton(Transform& parent, std::string name, std::string label,
                     glm::vec2 size = {200.0f, 60.0f});
// Range 0 to 1, value 0, left to right.
Slider& CreateSlider(Transform& parent, std::string name, glm::vec2 size = {320.0f, 36.0f});
Toggle& CreateToggle(Transform& parent, std::string name, std::string label,
                     glm::vec2 size = {240.0f, 40.0f});
// Scrolls vertically; clips its content.
ScrollView& CreateScrollView(Transform& parent, std::string name, glm::vec2 size = {400.0f, 300.0f},
                             glm::vec4 background = {0.0f, 0.0f, 0.0f, 0.25f});

}  // namespace engine::ui
