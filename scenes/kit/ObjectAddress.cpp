/*
 * Turns a written address into an object and an object into an address. FindAddressed splits the
 * text at its slashes, lets the scene's own lookup try the whole text first, and only then counts
 * through same-named siblings. AddressOf works the other way and tests its short form by passing
 * it to FindAddressed, so both directions must list siblings in the same order and skip destroyed
 * ones alike.
 */
#include "scenes/kit/ObjectAddress.h"

#include <charconv>
#include <vector>

#include "engine/core/Transform.h"

namespace scenes {

namespace {

using engine::SceneObject;

struct Part {
  std::string_view name;
  std::optional<int> index;
};

// "Name#12" -> Name and 12; a '#' not followed by digits alone is part of the name.
Part ReadPart(std::string_view text) {
  // The last '#' counts, so "A#1#2" is the name "A#1" with index 2. A '#' at the very start or end
  // leaves the text whole.
  const size_t hash = text.rfind('#');
  if (hash == std::string_view::npos || hash == 0 || hash + 1 >= text.size()) return {text, std::nullopt};
  int index = 0;
  const char* first = text.data() + hash + 1;
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, index);
  // from_chars accepts a minus sign, hence the test for one. "Box#12a" stops short of the end and
  // a number too big for int sets ec; both stay plain names.
  if (ec != std::errc() || end != last || *first == '-' || *first == '+') return {text, std::nullopt};
  return {text.substr(0, hash), index};
}

// The list includes the object itself, and its order is what an index counts in.
std::vector<SceneObject*> Siblings(const SceneObject& object) {
  std::vector<SceneObject*> out;
  if (const engine::Transform* parent = object.transform().parent()) {
    for (engine::Transform* child : parent->children())
      if (!child->object().isDestroyed()) out.push_back(&child->object());
  } else {
    out = object.scene().RootObjects();
  }
  return out;
}

std::vector<SceneObject*> Named(const std::vector<SceneObject*>& objects, std::string_view name) {
  std::vector<SceneObject*> out;
  for (SceneObject* o : objects)
    if (o->name == name) out.push_back(o);
  return out;
}

std::vector<SceneObject*> Children(const SceneObject& object) {
  std::vector<SceneObject*> out;
  for (engine::Transform* child : object.transform().children())
    if (!child->object().isDestroyed()) out.push_back(&child->object());
  return out;
}

// No index means the first match; an index past the end gives null.
SceneObject* Pick(const std::vector<SceneObject*>& named, std::optional<int> index) {
  const size_t i = static_cast<size_t>(index.value_or(0));
  return i < named.size() ? named[i] : nullptr;
}

bool Usable(const SceneObject* o, bool includeInactive) {
  return o && !o->isDestroyed() && (includeInactive || o->activeInHierarchy());
}

}  // namespace

engine::SceneObject* FindAddressed(const engine::Scene& scene, std::string_view address,
                                   bool includeInactive) {
  std::vector<Part> parts;
  bool indexed = false;
  for (size_t start = 0;;) {
    // "A/B#1" becomes the parts A, without an index, and B with index 1.
    const size_t slash = address.find('/', start);
    parts.push_back(ReadPart(address.substr(start, slash == std::string_view::npos ? slash : slash - start)));
    indexed = indexed || parts.back().index.has_value();
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  // Without an index, as the scene finds it (a name that holds "#7" literally included).
  SceneObject* plain = includeInactive ? scene.FindIncludingInactive(address) : scene.Find(address);
  // A plain match wins even over an indexed reading, so an object really called "Box#1" is found
  // before the second Box.
  if (!indexed || plain) return plain;

  SceneObject* at = nullptr;
  if (parts.size() == 1) {
    SceneObject* first = nullptr;
    for (SceneObject* o : scene.AllObjects())
      if (!o->isDestroyed() && o->name == parts[0].name) {
        // Activity is ignored here: the first object of the name only decides whose siblings are
        // counted.
        first = o;
        break;
      }
    if (!first) return nullptr;
    at = Pick(Named(Siblings(*first), parts[0].name), parts[0].index);
  } else {
    // Like the scene's own paths, an unindexed root name tries each root of that name.
    const auto roots = Named(scene.RootObjects(), parts[0].name);
    for (size_t r = 0; r < roots.size(); ++r) {
      // An index on the root allows that one root alone. Without it, a root where the path breaks
      // off is passed over and the next is tried.
      if (parts[0].index && static_cast<size_t>(*parts[0].index) != r) continue;
      at = roots[r];
      for (size_t i = 1; at && i < parts.size(); ++i)
        at = Pick(Named(Children(*at), parts[i].name), parts[i].index);
      if (Usable(at, includeInactive)) return at;
    }
    return nullptr;
  }
  return Usable(at, includeInactive) ? at : nullptr;
}

std::optional<int> SiblingIndex(const engine::SceneObject& object) {
  const auto named = Named(Siblings(object), object.name);
  if (named.size() < 2) return std::nullopt;
  for (size_t i = 0; i < named.size(); ++i)
    if (named[i] == &object) return static_cast<int>(i);
  return std::nullopt;
}

std::string AddressOf(const engine::SceneObject& object) {
  auto part = [](const SceneObject& o) {
    // An only child of its name gets no "#0", which keeps addresses short.
    auto index = SiblingIndex(o);
    return index ? o.name + "#" + std::to_string(*index) : o.name;
  };
  const std::string bare = part(object);
  // Inactive objects are searched too, so a hidden object also gets an address that leads back to
  // it.
  if (FindAddressed(object.scene(), bare, true) == &object) return bare;
  std::string path = bare;
  for (const engine::Transform* t = object.transform().parent(); t; t = t->parent())
    path = part(t->object()) + "/" + path;
  return path;
}

}  // namespace scenes
