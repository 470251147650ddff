#pragma once
// The running world: the active scene, time, routines and delayed calls, the
// engine's services, and the frame.
//
// One frame, in this fixed order (tests rely on it):
//   Input       input is polled; the UI takes pointer events over a widget first
//   Posted      work other threads posted to the main-thread queue runs, in
//               post order (see MainThreadQueue.h)
//   Physics     physics steps; trigger enter/exit and pointer-down events are delivered
//   Update      OnStart of components not yet started, then OnUpdate in creation order
//   Routines    routines resume, delayed calls fire
//   Tweens      tweens advance and complete
//   LateUpdate  OnLateUpdate
//   Agents      a finished background navigation bake is swapped in, then
//               navigation agents advance (see NavMesh.h)
//   Animation   animation controllers advance
//   Destroy     deferred destruction; the scene switch if one was requested
//   Render      (nothing with the null renderer)
//   Audio
// Engine folders hook into their stage with AddStageHook; core runs Update,
// Routines, LateUpdate and Destroy itself, and drains the queue at Posted
// (before that stage's hooks).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

enum class Stage {
  Input,
  Posted,
  Physics,
  Update,
  Routines,
  Tweens,
  LateUpdate,
  Agents,
  Animation,
  Destroy,
  Render,
  Audio
};

class Component;

// A background scene load: progress runs 0 to 0.9 while loading; the switch
// waits at 0.9 until allowSceneActivation is true, then isDone.
struct AsyncLoad {
  std::string sceneName;
  float progress = 0.0f;
  bool isDone = false;
  bool allowSceneActivation = true;
  double startedAt = 0;
};

using SceneBuilder = std::function<void(Scene&)>;

class Runtime {
 public:
  struct Settings {
    // Fixed frame time in seconds; 0 means the caller passes real frame times.
    float fixedDeltaTime = 0.0f;
    uint32_t seed = 0;
  };

  explicit Runtime(Settings settings);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static bool HasCurrent();

  const Settings& settings() const { return settings_; }

  // Runs one frame with this frame time (or the fixed one).
  void Frame(float deltaSeconds = 0.0f);

  Scene& scene() { return *scene_; }

  // Where worker threads hand work back (see MainThreadQueue.h). Take the
  // pointer on the main thread and give it to the worker.
  const std::shared_ptr<MainThreadQueue>& mainThreadQueue() const { return mainThreadQueue_; }

  // Services: one instance of each type per runtime, destroyed with it in
  // reverse order of creation. Get creates it on first use (T(Runtime&) or T()).
  template <typename T>
  T& Get() {
    if (T* t = Find<T>()) return *t;
    std::unique_ptr<T> made;
    if constexpr (std::is_constructible_v<T, Runtime&>)
      made = std::make_unique<T>(*this);
    else
      made = std::make_unique<T>();
    T& ref = *made;
    Set<T>(std::move(made));
    return ref;
  }
  template <typename T>
  T* Find() {
    auto it = serviceIndex_.find(std::type_index(typeid(T)));
    return it == serviceIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }
  template <typename T>
  void Set(std::unique_ptr<T> service) {
    auto key = std::type_index(typeid(T));
    Remove<T>();
    serviceIndex_[key] = service.get();
    services_.push_back(
        {key, std::shared_ptr<void>(service.release(), [](void* p) { delete static_cast<T*>(p); })});
  }
  template <typename T>
  void Remove() {
    auto key = std::type_index(typeid(T));
    serviceIndex_.erase(key);
    for (auto it = services_.begin(); it != services_.end(); ++it)
      if (it->key == key) {
        services_.erase(it);
        break;
      }
  }

  // Hooks run at their stage; lower order first. Returns an id for RemoveStageHook.
  int AddStageHook(Stage stage, std::function<void()> fn, int order = 0);
  void RemoveStageHook(int id);

  // Scene events: after a scene's builder ran (before its hooks), and before
  // a scene is torn down.
  Event<Scene&> sceneBuilt;
  Event<Scene&> sceneUnloading;
  Event<Scene&> sceneLoaded;

  // Scenes.
  static void RegisterScene(const std::string& name, SceneBuilder builder);
  static bool SceneExists(const std::string& name);
  static std::vector<std::string> SceneNames();
  // Replaces the current scene with a new one at once (used at start-up).
  bool LoadSceneNow(const std::string& name);
  // Switches at the Destroy step of this frame.
  bool LoadScene(const std::string& name);
  std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
  // How long a background load of this scene takes (default 0.1 s).
  void SetLoadTime(const std::string& name, float seconds);

  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Time.
  float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
  double time = 0, unscaledTime = 0;
  int frameCount = 0;

  // Routine and delayed-call scheduling (used by Component).
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(const Component& owner);
  bool IsRoutineRunning(uint64_t id) const;
  void AddDelayedCall(Component& owner, float delay, float interval, std::function<void()> fn);
  void CancelDelayedCalls(const Component& owner);
  bool HasDelayedCalls(const Component& owner) const;
  int runningRoutineCount() const;

 private:
  struct RoutineEntry;
  void RunHooks(Stage stage);
  void ResumeRoutines();
  void FireDelayedCalls();
  void Resume(RoutineEntry& entry);
  RoutineEntry* FindRoutine(uint64_t id) const;
  void SwitchScene(const std::string& name);
  void UpdateAsyncLoads();

  Settings settings_;
  std::shared_ptr<MainThreadQueue> mainThreadQueue_ = std::make_shared<MainThreadQueue>();
  std::unique_ptr<Scene> scene_;
  // Scenes switched away from during a frame; freed when the frame ends.
  std::vector<std::unique_ptr<Scene>> retiredScenes_;
  int frameDepth_ = 0;
  Runtime* previous_ = nullptr;

  struct ServiceEntry {
    std::type_index key;
    std::shared_ptr<void> instance;
  };
  std::vector<ServiceEntry> services_;
  std::unordered_map<std::type_index, void*> serviceIndex_;

  struct Hook {
    int id;
    Stage stage;
    int order;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_;
  int lastHookId_ = 0;

  struct RoutineEntry {
    uint64_t id;
    const Component* owner;
    std::coroutine_handle<Routine::promise_type> handle;
    bool done = false;
    bool running = false;
    int waitFrame = 0;
  };
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  uint64_t lastRoutineId_ = 0;

  struct DelayedCall {
    const Component* owner;
    double at;
    float interval;
    bool cancelled = false;
    std::function<void()> fn;
  };
  std::vector<std::shared_ptr<DelayedCall>> delayedCalls_;

  std::string pendingScene_;
  std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;
  std::map<std::string, float> loadTimes_;
  bool quitRequested_ = false;
};

}  // namespace engine
