/*
 * Assembles UI objects from a few shared steps. Each object gets its Widget first, and
 * CreateWidget is the base on which images, texts and the larger controls are stacked. Later code
 * counts on that order, since it dereferences GetComponent<Widget>() without a check. The slider,
 * toggle and scroll view add their own component last, on the outer object, and hand it pointers
 * to the parts. The slider and toggle then set their current value once more, which has to come
 * after that wiring.
 */
#include "engine/ui/Create.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widget.h"

namespace engine::ui {
namespace {

SceneObject& Child(Transform& parent, std::string name) {
  return parent.object().scene().CreateObject(std::move(name), &parent);
}

}  // namespace

Canvas& CreateCanvas(Scene& scene, std::string name, int sortOrder) {
  SceneObject& o = scene.CreateObject(std::move(name));
  o.AddComponent<Widget>().Stretch();
  auto& canvas = o.AddComponent<Canvas>();
  canvas.sortOrder = sortOrder;
  return canvas;
}

Widget& CreateWidget(Transform& parent, std::string name, glm::vec2 size) {
  auto& w = Child(parent, std::move(name)).AddComponent<Widget>();
  w.sizeDelta = size;
  return w;
}

Image& CreateImage(Transform& parent, std::string name, glm::vec4 color, glm::vec2 size) {
  Widget& w = CreateWidget(parent, std::move(name), size);
  auto& image = w.object().AddComponent<Image>();
  image.color = color;
  return image;
}

Image& CreatePanel(Transform& parent, std::string name, glm::vec4 color) {
  Image& image = CreateImage(parent, std::move(name), color);
  image.GetComponent<Widget>()->Stretch();
  return image;
}

Text& CreateText(Transform& parent, std::string name, std::string text, float fontSize, Alignment alignment,
                 glm::vec4 color) {
  Widget& w = CreateWidget(parent, std::move(name));
  w.Stretch();
  auto& label = w.object().AddComponent<Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.alignment = alignment;
  label.color = color;
  return label;
}

Button& CreateButton(Transform& parent, std::string name, std::string label, glm::vec2 size) {
  Image& image = CreateImage(parent, std::move(name), colors::kButton, size);
  image.cornerRadius = 10.0f;
  auto& button = image.object().AddComponent<Button>();
  button.targetGraphic = &image;
  // The font follows the button height up to a cap: 60 high gives 27, and from about 62 upwards it
  // stays at 28.
  Text& text = CreateText(image.transform(), "Text", std::move(label), std::min(size.y * 0.45f, 28.0f));
  // Replaces the plain stretch from CreateText with insets, so the label keeps clear of the
  // button's edges.
  text.GetComponent<Widget>()->Stretch(8, 4, 8, 4);
  text.overflow = TextOverflow::Shrink;
  return button;
}

Slider& CreateSlider(Transform& parent, std::string name, glm::vec2 size) {
  Widget& root = CreateWidget(parent, std::move(name), size);
  // Despite its name, quarter is 0.3 of the height. A slider 36 high insets its track by 10.8
  // above and below, leaving 14.4, and the corner radius of 7.2 rounds the track's ends fully.
  float quarter = size.y * 0.3f, half = size.y * 0.5f;
  Image& background = CreateImage(root.transform(), "Background", colors::kTrack);
  background.GetComponent<Widget>()->Stretch(0, quarter, 0, quarter);
  background.cornerRadius = size.y * 0.2f;

  Widget& fillArea = CreateWidget(root.transform(), "Fill Area");
  fillArea.Stretch(0, quarter, 0, quarter);
  Image& fill = CreateImage(fillArea.transform(), "Fill", colors::kAccent);
  Widget& fillRect = *fill.GetComponent<Widget>();
  // Both anchors lie on the left edge and sizeDelta adds nothing, so the fill starts with no width
  // and the full height of its area.
  fillRect.anchorMin = {0.0f, 0.0f};
  fillRect.anchorMax = {0.0f, 1.0f};
  fillRect.sizeDelta = {0.0f, 0.0f};
  fill.raycastTarget = false;  // the background takes the pointer

  // The handle's centre travels between the two half-handle insets.
  Widget& slideArea = CreateWidget(root.transform(), "Handle Slide Area");
  slideArea.Stretch(half, 0, half, 0);
  Image& handle = CreateImage(slideArea.transform(), "Handle", colors::kWhite);
  Widget& handleRect = *handle.GetComponent<Widget>();
  handleRect.anchorMin = {0.0f, 0.0f};
  handleRect.anchorMax = {0.0f, 1.0f};
  // The handle is as wide as the slider is high. At 320 x 36 it is 36 across, and the 18 unit
  // insets let its centre travel 284 units without its edges leaving the root.
  handleRect.sizeDelta = {size.y, 0.0f};
  handle.cornerRadius = half;

  auto& slider = root.object().AddComponent<Slider>();
  slider.fillRect = &fillRect;
  slider.handleRect = &handleRect;
  slider.SetValue(slider.value());  // places fill and handle
  return slider;
}

Toggle& CreateToggle(Transform& parent, std::string name, std::string label, glm::vec2 size) {
  Widget& root = CreateWidget(parent, std::move(name), size);
  float box = size.y;
  Image& background = CreateImage(root.transform(), "Background", colors::kButton, {box, box});
  background.GetComponent<Widget>()->Place(Alignment::Left, {0, 0}, {box, box});
  background.cornerRadius = box * 0.2f;
  Image& check = CreateImage(background.transform(), "Checkmark", colors::kAccent);
  check.GetComponent<Widget>()->Stretch(box * 0.2f, box * 0.2f, box * 0.2f, box * 0.2f);
  check.cornerRadius = box * 0.1f;
  // Leaves the pointer to the background box beneath the checkmark.
  check.raycastTarget = false;
  Text& text = CreateText(root.transform(), "Label", std::move(label), std::min(box * 0.6f, 28.0f),
                          Alignment::Left, colors::kWhite);
  // The label starts 12 units right of the square box: at the default height of 40 its left inset
  // is 52.
  text.GetComponent<Widget>()->Stretch(box + 12.0f, 0, 0, 0);
  text.raycastTarget = true;  // a tap on the label flips it too

  auto& toggle = root.object().AddComponent<Toggle>();
  toggle.checkmark = &check;
  toggle.SetIsOnWithoutNotify(toggle.isOn());
  return toggle;
}

ScrollView& CreateScrollView(Transform& parent, std::string name, glm::vec2 size, glm::vec4 background) {
  Image& image = CreateImage(parent, std::move(name), background, size);
  Widget& content = CreateWidget(image.transform(), "Content", {0.0f, 0.0f});
  // The anchors span the top edge and the pivot is the top left corner, so the content takes the
  // full width and any height it is given extends downwards. Its own height starts at zero.
  content.anchorMin = {0.0f, 0.0f};
  content.anchorMax = {1.0f, 0.0f};
  content.pivot = {0.0f, 0.0f};
  auto& view = image.object().AddComponent<ScrollView>();
  view.content = &content;
  image.GetComponent<Widget>()->clipsChildren = true;
  return view;
}

}  // namespace engine::ui
