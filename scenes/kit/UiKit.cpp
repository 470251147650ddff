/*
 * Wraps the engine's widget creation so that screens share one look. Most helpers follow the same
 * path: create the widget under the parent's transform, place or stretch it through its Widget
 * component, then apply the styling. They return either the object, for nesting more content, or
 * the component, for further changes by the caller.
 */
#include "scenes/kit/UiKit.h"

#include <algorithm>

#include "engine/ui/Create.h"

namespace scenes::ui {

namespace eui = engine::ui;

SceneObject& Canvas(engine::Scene& scene, const std::string& name, int sortOrder) {
  return eui::CreateCanvas(scene, name, sortOrder).object();
}

SceneObject& Panel(SceneObject& parent, const std::string& name, Alignment at, glm::vec2 position, glm::vec2 size,
                   glm::vec4 color, float cornerRadius) {
  eui::Image& image = eui::CreateImage(parent.transform(), name, color, size);
  image.GetComponent<eui::Widget>()->Place(at, position, size);
  image.cornerRadius = cornerRadius;
  return image.object();
}

SceneObject& FullPanel(SceneObject& parent, const std::string& name, glm::vec4 color, float margin) {
  eui::Image& image = eui::CreatePanel(parent.transform(), name, color);
  image.GetComponent<eui::Widget>()->Stretch(margin, margin, margin, margin);
  return image.object();
}

// Creates a bare widget with no image, so the group itself draws nothing.
SceneObject& Group(SceneObject& parent, const std::string& name) {
  eui::Widget& w = eui::CreateWidget(parent.transform(), name);
  w.Stretch();
  return w.object();
}

eui::Text& Label(SceneObject& parent, const std::string& name, const std::string& text, Alignment at,
                 glm::vec2 position, glm::vec2 size, float fontSize, glm::vec4 color, Alignment textAlign) {
  eui::Text& label = eui::CreateText(parent.transform(), name, text, fontSize, textAlign, color);
  label.GetComponent<eui::Widget>()->Place(at, position, size);
  // Text too long for its box is made smaller, so size is a firm limit and fontSize is the largest
  // it gets.
  label.overflow = eui::TextOverflow::Shrink;
  return label;
}

eui::Button& Button(SceneObject& parent, const std::string& name, const std::string& label, Alignment at,
                    glm::vec2 position, glm::vec2 size, std::function<void()> onClick, glm::vec4 color,
                    float fontSize) {
  eui::Button& button = eui::CreateButton(parent.transform(), name, label, size);
  button.GetComponent<eui::Widget>()->Place(at, position, size);
  auto* image = button.GetComponent<eui::Image>();
  image->color = color;
  // Corners grow with height up to a cap: a height of 40 gives 12, while 64 would give 19.2 and is
  // held at 18.
  image->cornerRadius = std::min(size.y * 0.3f, 18.0f);
  eui::Text& text = ButtonLabel(button);
  text.fontSize = fontSize;
  text.bold = true;
  // Picks readable text by the background's brightness, ignoring alpha. kCard sums to 2.86 and
  // gets dark text; kAccent sums to 1.82 and gets white.
  text.color = color.r + color.g + color.b > 2.0f ? colors::kDarkText : colors::kText;
  // An empty function is not added, so a button may be built without an action and given a
  // listener later.
  if (onClick) button.onClick.AddListener(std::move(onClick));
  return button;
}

// Dereferenced without a check: the button must have a text at "Text", as those made by Button do.
eui::Text& ButtonLabel(eui::Button& button) { return *eui::Find<eui::Text>(button.transform(), "Text"); }

eui::Slider& Slider(SceneObject& parent, const std::string& name, Alignment at, glm::vec2 position, glm::vec2 size,
                    glm::vec4 fill) {
  eui::Slider& slider = eui::CreateSlider(parent.transform(), name, size);
  slider.GetComponent<eui::Widget>()->Place(at, position, size);
  // The fill is found by its path below the slider; if it is absent, the slider keeps its default
  // colour.
  if (auto* f = eui::Find<eui::Image>(slider.transform(), "Fill Area/Fill")) f->color = fill;
  return slider;
}

}  // namespace scenes::ui
