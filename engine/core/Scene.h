#pragma once
// A scene: owns its objects, runs their hooks, finds them, destroys them at
// the end of the frame.
//
// Objects built inside a BuildScope (every scene builder and every Spawn runs
// in one) get their OnCreate/OnEnable calls only when the scope closes, so a
// builder can set fields and wire references before any hook runs.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }

  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  SceneObject& Spawn(const Template& tmpl, glm::vec3 position = glm::vec3(0.0f),
                     glm::quat rotation = glm::quat(1, 0, 0, 0), Transform* parent = nullptr);

  // Deferred to the end of the frame (or after delaySeconds of scaled time).
  void Destroy(SceneObject& object, float delaySeconds = 0.0f);
  void Destroy(Component& component);
  // Keeps a root object (and its tree) alive when another scene is loaded.
  void KeepAcrossScenes(SceneObject& object);

  // Active objects only, by name or by a path of names from a root ("HUD/Cash").
  SceneObject* Find(std::string_view nameOrPath) const;
  // Includes inactive objects.
  SceneObject* FindIncludingInactive(std::string_view nameOrPath) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
  std::vector<SceneObject*> RootObjects() const;
  // Every object, in creation order.
  std::vector<SceneObject*> AllObjects() const;

  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    // As each object's GetComponent<T> would answer: its first T not removed.
    const SceneObject* seen = nullptr;
    for (const TypedComponent& entry : Typed<T>()) {
      if (entry.object == seen || SceneObject::IsRemoved(*entry.component)) continue;
      seen = entry.object;
      if (entry.object->isDestroyed() || (!includeInactive && !entry.object->activeInHierarchy())) continue;
      if (includeInactive || entry.component->enabled()) return static_cast<T*>(entry.typed);
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const TypedComponent& entry : Typed<T>()) {
      if (SceneObject::IsRemoved(*entry.component) || entry.object->isDestroyed() ||
          (!includeInactive && !entry.object->activeInHierarchy()))
        continue;
      if (includeInactive || entry.component->enabled()) out.push_back(static_cast<T*>(entry.typed));
    }
    return out;
  }

  class BuildScope {
   public:
    explicit BuildScope(Scene& scene);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    Scene& scene_;
  };
  bool isBuilding() const { return buildDepth_ > 0; }
  // True while the scene is being torn down (every object is going away).
  bool isUnloading() const { return unloading_; }

  // Frame steps, called by the runtime in its fixed order.
  void RunStartAndUpdate();
  void RunLateUpdate();
  void FlushDestroyed();
  // Every object except those kept across scenes, in reverse creation order.
  void DestroyAllForUnload();

  // Moves objects kept across scenes into the next scene.
  void TransferKeptObjects(Scene& next);

  int objectCount() const { return static_cast<int>(objects_.size()); }

 private:
  friend class SceneObject;
  friend class Component;
  void Register(Component& c);
  void Refresh(Component& c);
  // Recomputes the component's slot after one of its lifecycle flags changed.
  static void Sync(Component& c);
  void RefreshTree(SceneObject& o);
  void RequestDestroy(Component& c);
  void MarkObjectDestroyed(SceneObject& o);
  void RunDestroyHooks(Component& c);
  SceneObject* FindIn(std::string_view nameOrPath, bool includeInactive) const;

  // Searches by type are answered from a list of every component of that type,
  // in object and component order, made again only after objects or
  // components came or went; activity and removal are read at each search.
  struct TypedComponent {
    const SceneObject* object;
    const Component* component;
    void* typed;  // the component as the searched type
  };
  struct TypedList {
    uint64_t version = 0;
    std::vector<TypedComponent> entries;
  };
  template <typename T>
  const std::vector<TypedComponent>& Typed() const {
    TypedList& list = typed_[std::type_index(typeid(T))];
    if (list.version != structureVersion_) {
      list.entries.clear();
      for (auto& o : objects_)
        for (auto& c : o->components())
          if (auto* t = dynamic_cast<T*>(c.get())) list.entries.push_back({o.get(), c.get(), t});
      list.version = structureVersion_;
    }
    return list.entries;
  }
  // Grows whenever an object or a component is added to or taken from the scene.
  uint64_t structureVersion_ = 1;
  mutable std::unordered_map<std::type_index, TypedList> typed_;

  std::string name_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  // The per-frame list, in creation order; a slot's component is null once
  // removed. `wants` caches which passes call the component, so the frame
  // loops read this dense array and touch only the components they call.
  struct Slot {
    Component* component;
    uint8_t wants;
  };
  static constexpr uint8_t kWantsStart = 1, kWantsUpdate = 2, kWantsLateUpdate = 4;
  std::vector<Slot> components_;
  std::vector<Component*> pending_;  // built inside a scope, hooks not yet run
  std::vector<SceneObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  struct TimedDestroy {
    Ref<SceneObject> object;
    double at;
  };
  std::vector<TimedDestroy> timedDestroys_;
  // Components of the batch a closing build scope is running.
  std::vector<Component*>* flushing_ = nullptr;
  int buildDepth_ = 0;
  int iterating_ = 0;
  // Slots of components_ emptied since the last compaction.
  size_t removedSlots_ = 0;
  // How many slots want each pass (indexed by bit number), so idle passes are skipped.
  size_t wanting_[3] = {0, 0, 0};
  void SetWants(size_t index, uint8_t wants);
  size_t Wanting(uint8_t bit) const { return wanting_[bit == kWantsStart ? 0 : bit == kWantsUpdate ? 1 : 2]; }
  bool unloading_ = false;
  struct IterationGuard {
    explicit IterationGuard(int& depth) : depth_(depth) { ++depth_; }
    ~IterationGuard() { --depth_; }
    int& depth_;
  };
};

}  // namespace engine
