/*
 * Carries objects and components from creation through their frame hooks to deferred destruction.
 * A new component takes a slot in components_; Refresh weighs its flags against its object's
 * activity to run OnCreate, OnEnable and OnDisable, and Sync turns the flags into the slot's wants
 * bits, which the frame passes read. Destroy marks and queues, and FlushDestroyed later runs the
 * closing hooks and frees the memory. Code that changes a lifecycle flag must update the slot
 * through Sync or SetWants, and code that adds or removes objects or components must raise
 * structureVersion_, or searches by type answer from a stale list.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
  unloading_ = true;
  // A kept flag would make DestroyAllForUnload pass over the tree, but here nothing outlives the
  // scene.
  for (auto& o : objects_) o->keepAcrossScenes_ = false;
  DestroyAllForUnload();
}

Scene::BuildScope::BuildScope(Scene& scene) : scene_(scene) {
  ++scene_.buildDepth_;
}

Scene::BuildScope::~BuildScope() {
  // Hooks wait for the outermost scope: a Spawn inside a builder takes the depth from 1 to 2 and
  // back to 1, and its components stay in pending_.
  if (--scene_.buildDepth_ > 0) return;
  // Hooks may build more (a Spawn inside OnCreate closes its own scope); take
  // the queue in batches so a nested close never cuts this one short.
  while (!scene_.pending_.empty()) {
    std::vector<Component*> batch = std::move(scene_.pending_);
    // A moved-from vector is only promised to be valid, so it is emptied explicitly before hooks
    // push into it.
    scene_.pending_.clear();
    scene_.flushing_ = &batch;
    for (size_t i = 0; i < batch.size(); ++i)
      if (Component* c = batch[i]) scene_.Refresh(*c);
    scene_.flushing_ = nullptr;
  }
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  // Objects are held by pointer, so the returned reference survives later growth of objects_.
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  ++structureVersion_;
  SceneObject& o = *objects_.back();
  if (parent) o.transform().SetParent(parent, false);
  return o;
}

SceneObject& Scene::Spawn(const Template& tmpl, glm::vec3 position, glm::quat rotation, Transform* parent) {
  // The scope closes on return, after placement and tmpl.build, so OnCreate sees the finished
  // object. Inside an outer scope the hooks wait for that one instead.
  BuildScope scope(*this);
  SceneObject& root = CreateObject(tmpl.name, parent);
  root.transform().SetPosition(position);
  root.transform().SetRotation(rotation);
  if (tmpl.build) tmpl.build(root);
  return root;
}

void Scene::Register(Component& c) {
  ++structureVersion_;
  c.sceneIndex_ = static_cast<int>(components_.size());
  // The slot starts with no wants; Refresh sets them through Sync once the component goes live.
  components_.push_back({&c, 0});
  if (buildDepth_ > 0)
    pending_.push_back(&c);
  else
    Refresh(c);
}

void Scene::Sync(Component& c) {
  Scene& s = *c.object_->scene_;
  if (c.sceneIndex_ < 0 || c.sceneIndex_ >= static_cast<int>(s.components_.size())) return;
  // The index alone proves nothing: the slot may have been emptied, so it must still point back at
  // this component.
  if (s.components_[c.sceneIndex_].component != &c) return;
  uint8_t w = 0;
  // A live component that has not started gets 1 (start only). Once started, it gets 2 + 4 = 6,
  // less the bit of any pass it skips. One that is not live or is marked for destruction gets 0.
  if (c.live_ && !c.destroyRequested_ && !c.destroyedHookRan_) {
    if (!c.started_) w |= kWantsStart;
    if (c.started_ && !c.skipsUpdate_) w |= kWantsUpdate;
    if (c.started_ && !c.skipsLateUpdate_) w |= kWantsLateUpdate;
  }
  s.SetWants(static_cast<size_t>(c.sceneIndex_), w);
}

void Scene::SetWants(size_t index, uint8_t w) {
  uint8_t& old = components_[index].wants;
  // Keeps wanting_ equal to the number of slots holding each bit. Going from 1 to 6 lowers
  // wanting_[0] and raises wanting_[1] and wanting_[2].
  for (int bit = 0; bit < 3; ++bit) {
    uint8_t mask = static_cast<uint8_t>(1u << bit);
    if ((old & mask) && !(w & mask)) --wanting_[bit];
    if (!(old & mask) && (w & mask)) ++wanting_[bit];
  }
  old = w;
}

// Brings a component in line with its object's activity and its own enabled flag, and does nothing
// if they already agree, so it can be called after any change. OnCreate waits for the object's
// first activation but not for the component to be enabled.
void Scene::Refresh(Component& c) {
  if (c.destroyedHookRan_) return;
  if (buildDepth_ > 0 && !c.created_) return;  // runs when the build scope closes
  SceneObject& o = *c.object_;
  bool objectActive = o.activeInHierarchy() && !o.isDestroyed();
  if (objectActive && !c.created_) {
    // Set before the hook, so a Refresh reached from inside OnCreate cannot run it twice.
    c.created_ = true;
    c.OnCreate();
    if (c.destroyedHookRan_) return;
  }
  bool wantLive = objectActive && c.enabled_ && !c.destroyRequested_ && c.created_;
  if (wantLive && !c.live_) {
    c.live_ = true;
    // The slot is updated before the hook, so it is already right if OnEnable changes the
    // component again.
    Sync(c);
    c.OnEnable();
  } else if (!wantLive && c.live_) {
    c.live_ = false;
    Sync(c);
    if (Runtime::HasCurrent()) {
      Runtime::Current().StopRoutinesOf(c);
      Runtime::Current().CancelDelayedCalls(c);
    }
    c.OnDisable();
  }
}

// Called when activity may have changed for a whole subtree. An object's own components are
// refreshed before its children's.
void Scene::RefreshTree(SceneObject& o) {
  // Copy: hooks may add components or children.
  std::vector<Component*> comps;
  for (auto& c : o.components_) comps.push_back(c.get());
  for (Component* c : comps) Refresh(*c);
  std::vector<Transform*> children = o.transform().children();
  for (Transform* child : children) RefreshTree(child->object());
}

void Scene::Destroy(SceneObject& object, float delaySeconds) {
  if (object.destroyRequested_) return;
  if (delaySeconds > 0.0f && Runtime::HasCurrent()) {
    // Nothing is marked yet, so the object lives on normally until it is due: a delay of 2 at time
    // 10 gives 12. Without a runtime there is no clock, and the object is queued at once.
    timedDestroys_.push_back({Ref<SceneObject>(object), Runtime::Current().time + delaySeconds});
    return;
  }
  MarkObjectDestroyed(object);
  destroyQueue_.push_back(&object);
}

void Scene::MarkObjectDestroyed(SceneObject& o) {
  o.destroyRequested_ = true;
  for (auto& c : o.components_) {
    // The flag drops the component from the frame passes at once, but live_ stays set so that the
    // flush still owes it an OnDisable.
    c->destroyRequested_ = true;
    Sync(*c);
  }
  for (Transform* child : o.transform().children()) MarkObjectDestroyed(child->object());
}

void Scene::Destroy(Component& component) {
  if (component.destroyRequested_) return;
  component.destroyRequested_ = true;
  Sync(component);
  componentDestroyQueue_.push_back(&component);
}

void Scene::KeepAcrossScenes(SceneObject& object) {
  // The flag sits on the root alone; unload and transfer look it up there for the whole tree.
  Transform* root = object.transform().root();
  root->object().keepAcrossScenes_ = true;
}

void Scene::RunDestroyHooks(Component& c) {
  if (c.destroyedHookRan_) return;
  if (c.live_) {
    c.live_ = false;
    if (Runtime::HasCurrent()) {
      Runtime::Current().StopRoutinesOf(c);
      Runtime::Current().CancelDelayedCalls(c);
    }
    c.OnDisable();
  }
  if (Runtime::HasCurrent()) {
    // Repeated for components that were not live, and for anything begun during OnDisable.
    Runtime::Current().StopRoutinesOf(c);
    Runtime::Current().CancelDelayedCalls(c);
  }
  bool created = c.created_;
  // Set before OnDestroy, so a nested call returns early and GetComponent already passes this
  // component over. One that never had OnCreate gets no OnDestroy.
  c.destroyedHookRan_ = true;
  if (created) c.OnDestroy();
  if (c.sceneIndex_ >= 0 && c.sceneIndex_ < static_cast<int>(components_.size()) &&
      components_[c.sceneIndex_].component == &c) {
    SetWants(static_cast<size_t>(c.sceneIndex_), 0);
    // The slot is emptied, not erased, because a pass may be walking the list by index. Its wants
    // must be 0 first, since RunPass dereferences any slot with a wanted bit.
    components_[c.sceneIndex_].component = nullptr;
    ++removedSlots_;
  }
  // Nulled rather than erased: the closing scope skips null entries.
  for (auto& p : pending_)
    if (p == &c) p = nullptr;
  if (flushing_)
    for (auto& p : *flushing_)
      if (p == &c) p = nullptr;
}

namespace {
void CollectTree(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (Transform* child : o.transform().children()) CollectTree(child->object(), out);
}
}  // namespace

void Scene::FlushDestroyed() {
  if (Runtime::HasCurrent() && !timedDestroys_.empty()) {
    double now = Runtime::Current().time;
    // Moves due entries to the back, both groups keeping their order. The margin absorbs rounding:
    // at time 10, an entry for 10.0000005 fires and one for 12 stays.
    auto due = std::stable_partition(timedDestroys_.begin(), timedDestroys_.end(),
                                     [&](const TimedDestroy& t) { return t.at > now + 1e-6; });
    std::vector<TimedDestroy> fire(due, timedDestroys_.end());
    timedDestroys_.erase(due, timedDestroys_.end());
    for (auto& t : fire)
      if (SceneObject* o = t.object.get()) Destroy(*o);
  }

  // OnDestroy may destroy more; keep going until nothing is queued.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    auto componentQueue = std::move(componentDestroyQueue_);
    componentDestroyQueue_.clear();
    for (Component* c : componentQueue) {
      if (c->destroyedHookRan_) continue;
      RunDestroyHooks(*c);
      // The erase deletes the component; its object is read before.
      SceneObject& owner = *c->object_;
      auto& list = owner.components_;
      list.erase(std::remove_if(list.begin(), list.end(),
                                [c](const std::unique_ptr<Component>& p) { return p.get() == c; }),
                 list.end());
      ++structureVersion_;
      // The kept answers hold raw pointers to the component just deleted.
      owner.lookups_.clear();
    }

    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    std::vector<SceneObject*> doomed;
    for (SceneObject* o : queue) CollectTree(*o, doomed);
    // The whole batch is disabled before the first OnDestroy in it runs.
    for (SceneObject* o : doomed)
      for (auto& c : o->components_)
        if (c->live_) {
          c->live_ = false;
          Sync(*c);
          if (Runtime::HasCurrent()) {
            Runtime::Current().StopRoutinesOf(*c);
            Runtime::Current().CancelDelayedCalls(*c);
          }
          c->OnDisable();
        }
    for (SceneObject* o : doomed)
      for (size_t i = 0; i < o->components_.size(); ++i) RunDestroyHooks(*o->components_[i]);
    // A child destroyed before its parent is collected twice. The set removes the duplicate, and
    // destroyedHookRan_ keeps its hooks from running again.
    std::unordered_set<SceneObject*> doomedSet(doomed.begin(), doomed.end());
    // A doomed object under a surviving parent is detached first, or the parent would keep a child
    // that no longer exists.
    for (SceneObject* o : queue)
      if (o->transform().parent() && !doomedSet.count(&o->transform().parent()->object()))
        o->transform().SetParent(nullptr, false);
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(),
                       [&](const std::unique_ptr<SceneObject>& p) { return doomedSet.count(p.get()) > 0; }),
        objects_.end());
    ++structureVersion_;
  }

  // Compact the update list now and then (never while a frame loop may be
  // walking it: an unload can run from inside a hook).
  if (unloading_ || iterating_ > 0) return;
  // With 100 slots, 50 empty ones are left alone and 51 trigger compaction. Order is kept, and
  // wanting_ needs no change because emptied slots want nothing.
  if (components_.size() > 64 && removedSlots_ > components_.size() / 2) {
    std::vector<Slot> compact;
    compact.reserve(components_.size() - removedSlots_);
    for (const Slot& slot : components_)
      if (slot.component) {
        slot.component->sceneIndex_ = static_cast<int>(compact.size());
        compact.push_back(slot);
      }
    components_ = std::move(compact);
    removedSlots_ = 0;
  }
}

void Scene::DestroyAllForUnload() {
  unloading_ = true;
  for (auto it = objects_.rbegin(); it != objects_.rend(); ++it) {
    SceneObject& o = **it;
    if (o.keepAcrossScenes_ || o.destroyRequested_) continue;
    if (o.transform().parent() && o.transform().parent()->root()->object().keepAcrossScenes_) continue;
    MarkObjectDestroyed(o);
    // Roots are enough: CollectTree reaches their descendants during the flush.
    if (!o.transform().parent()) destroyQueue_.push_back(&o);
  }
  // Children of kept roots are never queued; children of doomed roots go with them.
  for (auto& o : objects_)
    if (o->destroyRequested_ && o->transform().parent() &&
        !o->transform().parent()->object().destroyRequested_)
      destroyQueue_.push_back(o.get());
  if (Runtime::HasCurrent()) {
    FlushDestroyed();
  } else {
    // Without a runtime there are no routines to stop; run the hooks directly.
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
      for (auto& c : (*it)->components_) RunDestroyHooks(*c);
    objects_.clear();
    ++structureVersion_;
  }
  unloading_ = false;
}

void Scene::TransferKeptObjects(Scene& next) {
  std::vector<SceneObject*> kept;
  for (auto& o : objects_)
    if (o->transform().root()->object().keepAcrossScenes_ && !o->destroyRequested_) kept.push_back(o.get());
  std::unordered_set<SceneObject*> keptSet(kept.begin(), kept.end());
  for (auto& o : objects_) {
    if (!keptSet.count(o.get())) continue;
    // Must come before Sync below, which finds the slot list through the object's scene.
    o->scene_ = &next;
    for (auto& c : o->components_) {
      if (c->sceneIndex_ >= 0 && components_[c->sceneIndex_].component == c.get()) {
        SetWants(static_cast<size_t>(c->sceneIndex_), 0);
        components_[c->sceneIndex_].component = nullptr;
        ++removedSlots_;
      }
      c->sceneIndex_ = static_cast<int>(next.components_.size());
      next.components_.push_back({c.get(), 0});
      // The lifecycle flags travel with the component, so one that has started goes straight on to
      // updates without a second OnStart.
      Sync(*c);
    }
    next.objects_.push_back(std::move(o));
  }
  // Moving the objects out left null pointers behind.
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  ++structureVersion_;
  ++next.structureVersion_;
  // A delayed destroy of a kept object still happens in the next scene.
  for (auto& t : timedDestroys_)
    if (SceneObject* o = t.object.get(); o && keptSet.count(o)) next.timedDestroys_.push_back(t);
}

namespace {
// Index, not iterators: hooks may add components (and grow the list).
// Components live all over the heap; fetching a few ahead hides the wait.
template <typename Slots, typename Call>
void RunPass(Slots& slots, size_t n, uint8_t want, Call call) {
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < n; ++i) {
    if (i + kAhead < n && (slots[i + kAhead].wants & want)) __builtin_prefetch(slots[i + kAhead].component);
    // The bit is read just before the call, so a component disabled or destroyed earlier in the
    // pass is skipped.
    if (slots[i].wants & want) call(*slots[i].component);
  }
}
}  // namespace

void Scene::RunStartAndUpdate() {
  IterationGuard guard(iterating_);
  const size_t n = components_.size();
  // Components that go live during this pass (or are made by it) start next frame.
  if (Wanting(kWantsStart) > 0)
    RunPass(components_, n, kWantsStart, [](Component& c) {
      // Set before OnStart so that it runs once. Sync swaps the start bit for the update bits, so
      // the first OnUpdate can follow in the same frame.
      c.started_ = true;
      Sync(c);
      c.OnStart();
    });
  if (Wanting(kWantsUpdate) > 0) RunPass(components_, n, kWantsUpdate, [](Component& c) { c.OnUpdate(); });
}

void Scene::RunLateUpdate() {
  IterationGuard guard(iterating_);
  // Slots added during the update pass are counted here, but hold at most the start bit and are
  // not called.
  const size_t n = components_.size();
  if (Wanting(kWantsLateUpdate) > 0)
    RunPass(components_, n, kWantsLateUpdate, [](Component& c) { c.OnLateUpdate(); });
}

SceneObject* Scene::FindIn(std::string_view path, bool includeInactive) const {
  size_t slash = path.find('/');
  // "HUD/Cash" splits at 3 into "HUD" and "Cash". Without a slash the whole text is the name, and
  // an object at any depth can match.
  std::string_view first = path.substr(0, slash);
  for (auto& o : objects_) {
    if (o->isDestroyed()) continue;
    if (slash != std::string_view::npos && o->transform().parent()) continue;  // paths start at a root
    if (o->name != first) continue;
    SceneObject* found = o.get();
    if (slash != std::string_view::npos) {
      Transform* t = o->transform().Find(path.substr(slash + 1));
      found = t ? &t->object() : nullptr;
    }
    // A failed match does not end the search; a later object of the same name may still fit.
    if (found && !found->isDestroyed() && (includeInactive || found->activeInHierarchy())) return found;
  }
  return nullptr;
}

SceneObject* Scene::Find(std::string_view nameOrPath) const {
  return FindIn(nameOrPath, false);
}
SceneObject* Scene::FindIncludingInactive(std::string_view nameOrPath) const {
  return FindIn(nameOrPath, true);
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  for (auto& o : objects_)
    if (!o->isDestroyed() && o->tag == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Scene::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->isDestroyed() && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> Scene::RootObjects() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->transform().parent() && !o->isDestroyed()) out.push_back(o.get());
  return out;
}

std::vector<SceneObject*> Scene::AllObjects() const {
  std::vector<SceneObject*> out;
  // Objects marked for destruction are included until the flush, unlike in the other searches.
  for (auto& o : objects_) out.push_back(o.get());
  return out;
}

}  // namespace engine
