#include "app/scenario/StateDump.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/ui/Text.h"

namespace app::scenario {

namespace {

void DumpObject(const engine::SceneObject& o, int depth, std::string& out) {
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += o.name.empty() ? "(no name)" : o.name;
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
  // Runs of identical siblings (floor tiles, shelf points) read as one line with a count.
  std::string previous;
  int repeats = 0;
  auto flush = [&] {
    if (repeats > 1) previous.insert(previous.find('\n'), fmt::format("  (x{})", repeats));
    out += previous;
  };
  for (const engine::Transform* child : o.transform().children()) {
    if (child->object().isDestroyed()) continue;
    std::string text;
    DumpObject(child->object(), depth + 1, text);
    if (repeats > 0 && text == previous) {
      ++repeats;
      continue;
    }
    if (repeats > 0) flush();
    previous = std::move(text);
    repeats = 1;
  }
  if (repeats > 0) flush();
}

}  // namespace

State DumpState(engine::Scene& scene) {
  return scenes::state::CollectState(scene);
}

const State* StateAt(const State& state, std::string_view dottedKey) {
  const State* at = &state;
  std::string_view rest = dottedKey;
  while (true) {
    size_t dot = rest.find('.');
    std::string part(rest.substr(0, dot));
    if (at->is_object()) {
      // Keys may hold dots themselves ("Rack 1/Shelf 2" does not, prices do): try the longest first.
      const State* found = nullptr;
      if (auto it = at->find(std::string(rest)); it != at->end()) return &*it;
      if (auto it = at->find(part); it != at->end()) found = &*it;
      if (!found) return nullptr;
      at = found;
    } else if (at->is_array()) {
      char* end = nullptr;
      unsigned long index = std::strtoul(part.c_str(), &end, 10);
      if (part.empty() || *end != '\0' || index >= at->size()) return nullptr;
      at = &(*at)[index];
    } else {
      return nullptr;
    }
    if (dot == std::string_view::npos) return at;
    rest = rest.substr(dot + 1);
  }
}

std::string DumpScene(const engine::Scene& scene) {
  std::string out = fmt::format("scene \"{}\"\n", scene.name());
  for (const engine::SceneObject* root : scene.RootObjects())
    if (!root->isDestroyed()) DumpObject(*root, 1, out);
  return out;
}

std::string ComponentName(const engine::Component& component) {
  const char* mangled = typeid(component).name();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : mangled;
  if (size_t colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
  return name;
}

}  // namespace app::scenario
