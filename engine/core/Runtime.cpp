/*
 * Drives one running world frame by frame: advances the clocks, runs stage hooks in order, and
 * between them updates the scene, resumes waiting coroutines and fires timed calls. Scene requests
 * only record a name, which the end of the frame turns into a switch, while LoadSceneNow switches
 * at once. Routines and delayed calls sit in lists that callbacks may change during a pass, so
 * entries are marked done or cancelled first and erased after the loop. A global pointer names the
 * current runtime and is saved and restored around nested use.
 */
#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunState.h"

namespace engine {

namespace {
Runtime* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-6;

// Built on first use, so scenes can be registered during static initialisation; all runtimes share
// it.
std::map<std::string, SceneBuilder>& SceneRegistry() {
  static std::map<std::string, SceneBuilder> registry;
  return registry;
}
}  // namespace

Runtime::Runtime(Settings settings) : settings_(settings) {
  previous_ = g_current;
  // Set before the scene is made, so that Current() already works while it is constructed.
  g_current = this;
  Random::InitState(settings.seed);
  scene_ = std::make_unique<Scene>("Empty");
}

Runtime::~Runtime() {
  g_current = this;
  // Quitting leaves the scene too: what keeps its state hears it while the scene stands.
  if (scene_) sceneUnloading.Invoke(*scene_);
  // First: nothing a worker hands back may run in a world being torn down.
  mainThreadQueue_->Close();
  retiredScenes_.clear();
  scene_.reset();
  for (auto& r : routines_)
    if (r->handle) r->handle.destroy();
  routines_.clear();
  delayedCalls_.clear();
  // Services go last, newest first, so they are still there while the scene and the routines are
  // torn down. The index entry goes before its instance, so Find gives null for a service being
  // destroyed.
  while (!services_.empty()) {
    serviceIndex_.erase(services_.back().key);
    services_.pop_back();
  }
  // Runtimes nest like a stack: the newest must be destroyed first, or previous_ could name one
  // that is gone.
  g_current = previous_;
}

Runtime& Runtime::Current() {
  // Needs a living runtime; check HasCurrent where there may be none.
  return *g_current;
}
bool Runtime::HasCurrent() {
  return g_current != nullptr;
}

int Runtime::AddStageHook(Stage stage, std::function<void()> fn, int order) {
  int id = ++lastHookId_;
  hooks_.push_back({id, stage, order, std::move(fn)});
  // The stable sort keeps hooks of equal stage and order in the order they were added.
  std::stable_sort(hooks_.begin(), hooks_.end(), [](const Hook& a, const Hook& b) {
    return a.stage != b.stage ? a.stage < b.stage : a.order < b.order;
  });
  return id;
}

void Runtime::RemoveStageHook(int id) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const Hook& h) { return h.id == id; }),
               hooks_.end());
}

void Runtime::RunHooks(Stage stage) {
  // Copy the functions: a hook may add or remove hooks.
  std::vector<std::function<void()>> fns;
  for (auto& h : hooks_)
    if (h.stage == stage) fns.push_back(h.fn);
  // A hook removed during this pass still runs if it was copied, and one added waits for the
  // stage's next run.
  for (auto& fn : fns) fn();
}

void Runtime::Frame(float deltaSeconds) {
  Runtime* outer = g_current;
  g_current = this;
  ++frameDepth_;
  // A fixed frame time overrides the caller's. With dt 0.02 and timeScale 0.5, time gains 0.01 and
  // unscaledTime 0.02.
  float dt = settings_.fixedDeltaTime > 0 ? settings_.fixedDeltaTime : deltaSeconds;
  if (dt < 0) dt = 0;
  unscaledDeltaTime = dt;
  deltaTime = dt * timeScale;
  time += deltaTime;
  unscaledTime += dt;
  ++frameCount;

  RunHooks(Stage::Input);
  mainThreadQueue_->Drain();
  RunHooks(Stage::Posted);
  RunHooks(Stage::Physics);
  scene_->RunStartAndUpdate();
  RunHooks(Stage::Update);
  ResumeRoutines();
  FireDelayedCalls();
  RunHooks(Stage::Routines);
  RunHooks(Stage::Tweens);
  scene_->RunLateUpdate();
  RunHooks(Stage::LateUpdate);
  RunHooks(Stage::Agents);
  RunHooks(Stage::Animation);
  UpdateAsyncLoads();
  scene_->FlushDestroyed();
  RunHooks(Stage::Destroy);
  if (!pendingScene_.empty()) {
    // The request is taken out before the switch, so a LoadScene made by the new scene's builder
    // stays pending for the next frame.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    SwitchScene(name);
  }
  RunHooks(Stage::Render);
  RunHooks(Stage::Audio);
  // Only the outermost frame frees old scenes, since an outer one may still be inside their loops.
  if (--frameDepth_ == 0) retiredScenes_.clear();
  g_current = outer ? outer : this;
}

// ---- Scenes ----

void Runtime::RegisterScene(const std::string& name, SceneBuilder builder) {
  SceneRegistry()[name] = std::move(builder);
}

bool Runtime::SceneExists(const std::string& name) {
  return SceneRegistry().count(name) > 0;
}

std::vector<std::string> Runtime::SceneNames() {
  std::vector<std::string> names;
  for (auto& [name, _] : SceneRegistry()) names.push_back(name);
  return names;
}

void Runtime::SwitchScene(const std::string& name) {
  auto it = SceneRegistry().find(name);
  if (it == SceneRegistry().end()) return;
  auto next = std::make_unique<Scene>(name);
  // Listeners run while scene_ is still the old scene. From the builder on, scene_ is the new one;
  // sceneBuilt fires inside the build scope and sceneLoaded after it has closed.
  sceneUnloading.Invoke(*scene_);
  scene_->TransferKeptObjects(*next);
  scene_->DestroyAllForUnload();
  // A switch from inside a hook must not free the scene whose loop called it.
  retiredScenes_.push_back(std::move(scene_));
  scene_ = std::move(next);
  {
    Scene::BuildScope scope(*scene_);
    it->second(*scene_);
    sceneBuilt.Invoke(*scene_);
  }
  Log::Info("Scene loaded: {}", name);
  sceneLoaded.Invoke(*scene_);
}

bool Runtime::LoadSceneNow(const std::string& name) {
  if (!SceneExists(name)) {
    Log::Error("Scene '{}' does not exist", name);
    return false;
  }
  Runtime* outer = g_current;
  g_current = this;
  SwitchScene(name);
  // Outside a frame no scene loop is on the stack, so the old scene can go now; inside one, Frame
  // frees it.
  if (frameDepth_ == 0) retiredScenes_.clear();
  g_current = outer ? outer : this;
  return true;
}

bool Runtime::LoadScene(const std::string& name) {
  if (!SceneExists(name)) {
    Log::Error("Scene '{}' does not exist", name);
    return false;
  }
  // A later request in the same frame replaces this one.
  pendingScene_ = name;
  return true;
}

std::shared_ptr<AsyncLoad> Runtime::LoadSceneAsync(const std::string& name) {
  if (!SceneExists(name)) {
    Log::Error("Scene '{}' does not exist", name);
    return nullptr;
  }
  auto load = std::make_shared<AsyncLoad>();
  load->sceneName = name;
  load->startedAt = unscaledTime;
  asyncLoads_.push_back(load);
  return load;
}

void Runtime::SetLoadTime(const std::string& name, float seconds) {
  loadTimes_[name] = seconds;
}

void Runtime::UpdateAsyncLoads() {
  for (auto& load : asyncLoads_) {
    auto it = loadTimes_.find(load->sceneName);
    float loadTime = it == loadTimes_.end() ? 0.1f : it->second;
    double elapsed = unscaledTime - load->startedAt;
    float t = loadTime <= 0 ? 1.0f : static_cast<float>(std::min(1.0, elapsed / loadTime));
    load->progress = 0.9f * t;
    // One switch can be pending at a time. An earlier LoadScene, or an earlier load in the list,
    // wins, and this load stays at 0.9 until a later frame.
    if (t >= 1.0f && load->allowSceneActivation && pendingScene_.empty()) {
      load->progress = 1.0f;
      load->isDone = true;
      pendingScene_ = load->sceneName;
    }
  }
  asyncLoads_.erase(std::remove_if(asyncLoads_.begin(), asyncLoads_.end(),
                                   [](const std::shared_ptr<AsyncLoad>& l) { return l->isDone; }),
                    asyncLoads_.end());
}

// ---- Routines ----

RoutineHandle Runtime::StartRoutine(Component& owner, Routine routine) {
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = ++lastRoutineId_;
  entry->owner = &owner;
  entry->handle = routine.Release();
  RoutineEntry& ref = *entry;
  routines_.push_back(std::move(entry));
  // Runs the routine up to its first wait. The entry is held by pointer, so ref stays good if the
  // body starts more routines and the list grows.
  Resume(ref);
  return RoutineHandle(ref.id);
}

void Runtime::Resume(RoutineEntry& e) {
  if (e.done || !e.handle) return;
  e.running = true;
  e.handle.promise().waitKind = WaitKind::None;
  e.handle.resume();
  e.running = false;
  // Stamps the frame so that ResumeRoutines leaves it alone until the next one.
  e.waitFrame = frameCount;
  if (e.handle.done()) e.done = true;
  // Also true when the routine was stopped from its own body: the stop only set done, and the
  // frame is freed here, once it has suspended.
  if (e.done) {
    e.handle.destroy();
    e.handle = {};
  }
}

Runtime::RoutineEntry* Runtime::FindRoutine(uint64_t id) const {
  // Ids only grow and erasing keeps the order, so the list stays sorted.
  auto it = std::lower_bound(routines_.begin(), routines_.end(), id,
                             [](const std::unique_ptr<RoutineEntry>& e, uint64_t v) { return e->id < v; });
  // Ids start at 1, so a default handle (id 0) finds nothing and counts as not running.
  return it != routines_.end() && (*it)->id == id ? it->get() : nullptr;
}

void Runtime::StopRoutine(RoutineHandle handle) {
  RoutineEntry* e = FindRoutine(handle.id());
  if (!e || e->done) return;
  e->done = true;
  // A coroutine must not be destroyed while it executes; Resume does it after control comes back.
  if (!e->running && e->handle) {
    e->handle.destroy();
    e->handle = {};
  }
}

void Runtime::StopRoutinesOf(const Component& owner) {
  for (auto& e : routines_)
    if (e->owner == &owner && !e->done) {
      e->done = true;
      if (!e->running && e->handle) {
        e->handle.destroy();
        e->handle = {};
      }
    }
}

bool Runtime::IsRoutineRunning(uint64_t id) const {
  RoutineEntry* e = FindRoutine(id);
  return e && !e->done;
}

int Runtime::runningRoutineCount() const {
  return static_cast<int>(
      std::count_if(routines_.begin(), routines_.end(), [](auto& e) { return !e->done; }));
}

void Runtime::ResumeRoutines() {
  // Routines started during the loop are appended past n and wait for the next frame. Indexing
  // stays valid when the vector reallocates, where iterators would not.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *routines_[i];
    // A routine started or resumed in frame 7 has waitFrame 7 and is first checked in frame 8.
    if (e.done || e.running || !e.handle || e.waitFrame >= frameCount) continue;
    auto& p = e.handle.promise();
    bool ready = false;
    switch (p.waitKind) {
      case WaitKind::None:
      case WaitKind::NextFrame:
        ready = true;
        break;
      case WaitKind::Seconds:
        ready = time + kTimeEpsilon >= p.waitUntilTime;
        break;
      case WaitKind::SecondsRealtime:
        ready = unscaledTime + kTimeEpsilon >= p.waitUntilTime;
        break;
      case WaitKind::Until:
        ready = !p.condition || p.condition();
        break;
      case WaitKind::Routine:
        // A waiter listed after the routine it awaits can go on in the frame that one ends; one
        // listed before it goes on a frame later.
        ready = !IsRoutineRunning(p.waitRoutine);
        break;
    }
    if (ready) Resume(e);
  }
  routines_.erase(
      std::remove_if(routines_.begin(), routines_.end(),
                     [](const std::unique_ptr<RoutineEntry>& e) { return e->done && !e->running; }),
      routines_.end());
}

// ---- Delayed calls ----

void Runtime::AddDelayedCall(Component& owner, float delay, float interval, std::function<void()> fn) {
  auto call = std::make_shared<DelayedCall>();
  call->owner = &owner;
  // Counts in scaled time, so a time scale of 0 holds the call back. A negative delay counts as 0,
  // and an interval of 0 or less means a single call.
  call->at = time + std::max(0.0f, delay);
  call->interval = interval;
  call->fn = std::move(fn);
  delayedCalls_.push_back(std::move(call));
}

void Runtime::CancelDelayedCalls(const Component& owner) {
  // Only marks the calls, so it may be used from inside one; FireDelayedCalls erases them.
  for (auto& c : delayedCalls_)
    if (c->owner == &owner) c->cancelled = true;
}

bool Runtime::HasDelayedCalls(const Component& owner) const {
  return std::any_of(delayedCalls_.begin(), delayedCalls_.end(),
                     [&](auto& c) { return c->owner == &owner && !c->cancelled; });
}

void Runtime::FireDelayedCalls() {
  // Works on a copy of the pointers, so calls may add others, which wait for the next frame, or
  // cancel ones later in this pass.
  auto calls = delayedCalls_;
  for (auto& c : calls) {
    if (c->cancelled || time + kTimeEpsilon < c->at) continue;
    // The next time counts from the due time, so lateness does not add up: due at 1.0 with
    // interval 0.5 and fired at 1.02, it is next due at 1.5. After a long frame it catches up one
    // call per frame. Both branches run before fn, so a cancel made inside fn holds.
    if (c->interval > 0)
      c->at += c->interval;
    else
      c->cancelled = true;
    c->fn();
  }
  delayedCalls_.erase(
      std::remove_if(delayedCalls_.begin(), delayedCalls_.end(), [](auto& c) { return c->cancelled; }),
      delayedCalls_.end());
}

}  // namespace engine
