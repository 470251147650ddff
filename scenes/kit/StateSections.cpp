/*
 * Keeps one ordered list of named callbacks for the whole program and runs them over a scene to
 * fill a single JSON object. The callbacks all write into that same object, so a later section can
 * add to or overwrite keys of an earlier one.
 */
#include "scenes/kit/StateSections.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace scenes::state {

namespace {

struct NamedSection {
  std::string name;
  StateSection section;
};

std::vector<NamedSection>& Sections() {
  // Built on first use, so a section may be registered even during static initialisation.
  static std::vector<NamedSection> sections;
  return sections;
}

}  // namespace

void AddStateSection(const std::string& name, StateSection section) {
  for (NamedSection& s : Sections())
    if (s.name == name) {
      s.section = std::move(section);
      return;
    }
  Sections().push_back({name, std::move(section)});
}

State CollectState(engine::Scene& scene) {
  State state = State::object();
  state["scene"] = scene.name();
  for (NamedSection& s : Sections()) s.section(scene, state);
  return state;
}

State CollectSections(engine::Scene& scene, const std::vector<std::string>& names) {
  State state = State::object();
  state["scene"] = scene.name();
  for (NamedSection& s : Sections())
    if (std::find(names.begin(), names.end(), s.name) != names.end()) s.section(scene, state);
  return state;
}

std::string PathOf(const engine::SceneObject& object) {
  std::string path = object.name;
  for (const engine::Transform* t = object.transform().parent(); t; t = t->parent())
    path = t->object().name + "/" + path;
  return path;
}

double Centimetres(float v) {
  // -0.001 rounds to -0, and adding 0.0 makes it 0.
  return std::round(static_cast<double>(v) * 100.0) / 100.0 + 0.0;
}

}  // namespace scenes::state
