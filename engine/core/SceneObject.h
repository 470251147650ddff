#pragma once
// A scene object: name, tag, layer, an active flag, a transform and components.
// The scene owns it; create one with Scene::CreateObject or Scene::Spawn and
// end it with Scene::Destroy.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

class SceneObject : public Trackable {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  std::string name;
  std::string tag;

  Scene& scene() const { return *scene_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  int layer() const { return layer_; }
  void SetLayer(int layer);
  // By name; a name that is not defined is logged and leaves the layer as it is.
  void SetLayer(std::string_view layerName);
  // Sets this object's layer and every descendant's.
  void SetLayerRecursively(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool isDestroyed() const { return destroyRequested_; }
  bool CompareTag(const std::string& t) const { return tag == t; }

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }

  template <typename T>
  T* GetComponent() const {
    // The answer for each type asked is kept until components come or go; a
    // kept component that has since been removed sends the search round again.
    const std::type_info* type = &typeid(T);
    Lookup* kept = nullptr;
    for (Lookup& l : lookups_)
      if (l.type == type) {
        if (!l.component) return nullptr;
        if (!IsRemoved(*l.component)) return static_cast<T*>(l.typed);
        kept = &l;
        break;
      }
    Lookup found{type, nullptr, nullptr};
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsRemoved(*c)) {
        found = {type, c.get(), t};
        break;
      }
    if (kept)
      *kept = found;
    else
      lookups_.push_back(found);
    return static_cast<T*>(found.typed);
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !IsRemoved(*c)) out.push_back(t);
    return out;
  }
  // Searches this object, then its descendants depth first.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
      if (auto* t = child->object().template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent() {
    for (Transform* t = &transform_; t; t = t->parent())
      if (auto* c = t->object().template GetComponent<T>()) return c;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Called by Transform when the parent changes (activity may change with it).
  void OnParentChanged();

 private:
  friend class Scene;
  friend class Component;
  void Attach(std::unique_ptr<Component> component);
  static bool IsRemoved(const Component& c);
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.children())
      child->object().template CollectInChildren<T>(out, includeInactive);
  }

  Scene* scene_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  struct Lookup {
    const std::type_info* type;
    const Component* component;  // null: the object has none of that type
    void* typed;                 // the component as that type
  };
  mutable std::vector<Lookup> lookups_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool destroyRequested_ = false;
  bool keepAcrossScenes_ = false;
};

}  // namespace engine
