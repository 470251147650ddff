/*
 * Turns a live scene into two readable forms: an indented text tree of its objects, and JSON state
 * that dotted keys can be looked up in. The tree comes from DumpScene, where DumpObject and
 * DumpSiblings call each other down the hierarchy and fold identical neighbours into one line. For
 * state, ParseKey splits a key into parts and Walk follows them through the JSON, handing back a
 * pointer into the caller's own State. UiState and ColorText describe a single UI element in the
 * same JSON form.
 */
#include "app/scenario/StateDump.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/render/ParticleBurst.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "scenes/kit/ObjectAddress.h"

namespace app::scenario {

namespace {

void DumpSiblings(const std::vector<const engine::SceneObject*>& siblings, int depth, std::string& out);

// Stands where an object's index among same-named siblings goes, until the
// run of identical siblings it belongs to is known.
constexpr char kIndexMark = '\x01';

// Appends the object's own line, then its whole subtree through DumpSiblings, so the text
// DumpSiblings compares covers descendants as well as the object itself.
void DumpObject(const engine::SceneObject& o, int depth, std::string& out) {
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += o.name.empty() ? "(no name)" : o.name;
  // A mark goes in instead of the number because siblings that differ only by index must give
  // equal text, or DumpSiblings could not fold them into one run.
  if (depth > 0 && scenes::SiblingIndex(o)) out += kIndexMark;
  if (!o.tag.empty()) out += fmt::format("  tag={}", o.tag);
  if (o.layer() != 0) out += fmt::format("  layer={}", engine::Layers::LayerToName(o.layer()));
  if (!o.activeSelf())
    out += "  (inactive)";
  else if (!o.activeInHierarchy())
    out += "  (inactive parent)";
  std::string components;
  for (auto& c : o.components()) {
    if (c->isDestroyed()) continue;
    components += components.empty() ? "" : " ";
    components += ComponentName(*c);
    if (!c->enabled()) components += "(off)";
  }
  if (!components.empty()) out += "  [" + components + "]";
  if (auto* text = o.GetComponent<engine::ui::Text>()) out += fmt::format("  \"{}\"", text->text);
  out += '\n';
  // Destroyed children are dropped before the grouping, so they neither show up nor break a run.
  std::vector<const engine::SceneObject*> children;
  for (const engine::Transform* child : o.transform().children())
    if (!child->object().isDestroyed()) children.push_back(&child->object());
  DumpSiblings(children, depth + 1, out);
}

// Runs of identical siblings (floor tiles, shelf points) read as one line
// with a count; a name shared by siblings carries each one's index
// ("Laborer#2"), a run the range of them ("(x12, #0-#11)").
void DumpSiblings(const std::vector<const engine::SceneObject*>& siblings, int depth, std::string& out) {
  std::string previous;
  int repeats = 0, first = 0;
  // Writes out the finished run held in `previous`. Nested calls have already resolved the marks
  // of the descendants, so the one mark looked for here belongs to this object.
  auto flush = [&] {
    const size_t mark = previous.find(kIndexMark);
    if (repeats > 1) {
      // Twelve tiles starting at index 0 give first = 0 and repeats = 12, so the range reads ",
      // #0-#11" and the line ends in "  (x12, #0-#11)".
      const std::string range =
          mark == std::string::npos ? "" : fmt::format(", #{}-#{}", first, first + repeats - 1);
      // The range now carries the indices, so the mark goes. The count is put before the first
      // line break, which keeps it on the object's line and off its children's.
      if (mark != std::string::npos) previous.erase(mark, 1);
      previous.insert(previous.find('\n'), fmt::format("  (x{}{})", repeats, range));
    } else if (mark != std::string::npos) {
      previous.replace(mark, 1, fmt::format("#{}", first));
    }
    out += previous;
  };
  for (const engine::SceneObject* child : siblings) {
    std::string text;
    DumpObject(*child, depth, text);
    const auto index = scenes::SiblingIndex(*child);
    // Only neighbours are compared: A, A, B, A gives a run of two, then B, then A again, which
    // keeps the sibling order visible.
    if (repeats > 0 && text == previous) {
      ++repeats;
      continue;
    }
    if (repeats > 0) flush();
    previous = std::move(text);
    // The fallback 0 is never printed, since an object without a sibling index got no mark for
    // flush to replace.
    first = index.value_or(0);
    repeats = 1;
  }
  // The loop flushes a run when a different sibling follows, so the last run is still pending
  // here.
  if (repeats > 0) flush();
}

}  // namespace

State DumpState(engine::Scene& scene) {
  return scenes::state::CollectState(scene);
}

// Reads the key left to right, one part per turn of the loop. For example a."b.c".0 gives the
// parts a, b.c (quoted) and 0. An empty key gives one empty part and succeeds. After a failure
// `parts` still holds what was read before the error.
bool ParseKey(std::string_view key, std::vector<KeyPart>& parts, std::string& error) {
  parts.clear();
  size_t i = 0;
  while (true) {
    KeyPart part;
    if (i < key.size() && key[i] == '"') {
      part.quoted = true;
      ++i;
      while (i < key.size() && key[i] != '"') {
        // Skips the backslash so that the character after it is taken literally, even a quote that
        // would otherwise close the part.
        if (key[i] == '\\' && i + 1 < key.size()) ++i;
        part.text += key[i++];
      }
      if (i >= key.size()) {
        error = fmt::format("the key {} opens a quote and never closes it", key);
        return false;
      }
      ++i;
      if (i < key.size() && key[i] != '.') {
        error = fmt::format("in the key {}, a quoted part must be followed by a dot or end the key", key);
        return false;
      }
    } else {
      while (i < key.size() && key[i] != '.') {
        if (key[i] == '"') {
          error = fmt::format("in the key {}, a quote must open a part, right after a dot", key);
          return false;
        }
        part.text += key[i++];
      }
    }
    parts.push_back(std::move(part));
    // Both branches stop at the end of the key or on a dot. A key ending in a dot passes this test
    // once more and gains an empty last part.
    if (i >= key.size()) return true;
    ++i;  // the dot
  }
}

std::string KeyText(const std::vector<KeyPart>& parts) {
  std::string out;
  for (const KeyPart& part : parts) {
    if (!out.empty()) out += '.';
    out += part.quoted ? "\"" + part.text + "\"" : part.text;
  }
  return out;
}

namespace {

// Resolves parts[i] onwards against `at`, calling itself one level deeper for each step. The
// result points into the tree it was given; null means that no reading of the key leads to a
// value.
const State* Walk(const State& at, const std::vector<KeyPart>& parts, size_t i) {
  if (i == parts.size()) return &at;
  if (at.is_object()) {
    if (parts[i].quoted) {
      auto it = at.find(parts[i].text);
      return it == at.end() ? nullptr : Walk(*it, parts, i + 1);
    }
    // Keys may hold dots themselves ("Rack 1/Shelf 2" does not, prices do):
    // the longest run of unquoted parts that leads somewhere wins.
    size_t run = i;
    while (run < parts.size() && !parts[run].quoted) ++run;
    // Tries the longest joined name first and backs off when the rest of the key fails under it.
    // With a.b.c it looks for the member "a.b.c", then "a.b" holding c, then "a" holding the rest.
    for (size_t end = run; end > i; --end) {
      std::string name = parts[i].text;
      for (size_t k = i + 1; k < end; ++k) name += "." + parts[k].text;
      if (auto it = at.find(name); it != at.end())
        if (const State* found = Walk(*it, parts, end)) return found;
    }
    return nullptr;
  }
  if (at.is_array()) {
    const std::string& part = parts[i].text;
    char* end = nullptr;
    // strtoul would accept leading spaces and a sign, so the first character must be a digit, and
    // `end` must reach the terminator to refuse "1x". A number too large for the type comes back
    // as the maximum and fails the size check.
    unsigned long index = std::strtoul(part.c_str(), &end, 10);
    if (part.empty() || !std::isdigit(static_cast<unsigned char>(part[0])) || *end != '\0' ||
        index >= at.size())
      return nullptr;
    return Walk(at[index], parts, i + 1);
  }
  return nullptr;
}

}  // namespace

// The pointer refers into `state`, so the caller must keep that State alive and unchanged while
// using it.
const State* StateAt(const State& state, const std::vector<KeyPart>& parts) {
  return Walk(state, parts, 0);
}

// A malformed key and an absent value both give null here; call ParseKey directly when the reason
// matters.
const State* StateAt(const State& state, std::string_view key) {
  std::vector<KeyPart> parts;
  std::string error;
  return ParseKey(key, parts, error) ? StateAt(state, parts) : nullptr;
}

// Clamps before scaling so that values outside 0 to 1 still fit two hex digits, and leaves alpha
// out. 0.5 becomes 127.5, rounds to 128 and prints as 80.
std::string ColorText(glm::vec4 color) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return fmt::format("#{:02X}{:02X}{:02X}", byte(color.r), byte(color.g), byte(color.b));
}

// Fields appear according to the components found, so a missing key means the element lacks that
// component. The button, toggle and slider share "interactable"; on an element with several of
// them, the later block here wins.
State UiState(const engine::SceneObject& element) {
  State out = State::object();
  out["visible"] = element.activeInHierarchy();
  if (auto* text = element.GetComponent<engine::ui::Text>()) out["text"] = text->plainText();
  if (auto* graphic = element.GetComponent<engine::ui::Graphic>())
    out["color"] = ColorText(graphic->drawColor());
  // An image without a texture still gets the key, with null as its value, which tells it apart
  // from an element with no image.
  if (auto* image = element.GetComponent<engine::ui::Image>())
    out["texture"] = image->texture ? State(image->texture->name) : State(nullptr);
  if (auto* button = element.GetComponent<engine::ui::Button>()) out["interactable"] = button->interactable;
  if (auto* toggle = element.GetComponent<engine::ui::Toggle>()) {
    out["on"] = toggle->isOn();
    out["interactable"] = toggle->interactable;
  }
  if (auto* burst = element.GetComponent<engine::ParticleBurst>()) {
    out["playing"] = burst->isPlaying() && element.activeInHierarchy();
    out["plays"] = burst->playCount();
  }
  if (auto* slider = element.GetComponent<engine::ui::Slider>()) {
    out["value"] = slider->value();
    out["min"] = slider->minValue();
    out["max"] = slider->maxValue();
    out["interactable"] = slider->interactable;
  }
  // Moved, turned, scaled, punched or shaken by a tween now (a stage's shake).
  out["tweening"] = engine::Tweens::IsTweening(const_cast<engine::SceneObject&>(element).transform());
  return out;
}

// Roots start at depth 1, under the scene's header line, so they are folded and indexed like other
// siblings.
std::string DumpScene(const engine::Scene& scene) {
  std::string out = fmt::format("scene \"{}\"\n", scene.name());
  std::vector<const engine::SceneObject*> roots;
  for (const engine::SceneObject* root : scene.RootObjects())
    if (!root->isDestroyed()) roots.push_back(root);
  DumpSiblings(roots, 1, out);
  return out;
}

std::string ComponentName(const engine::Component& component) {
  const char* mangled = typeid(component).name();
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. If demangling
  // fails, the raw type name is used instead.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  if (size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

}  // namespace app::scenario
