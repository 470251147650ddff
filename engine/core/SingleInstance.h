#pragma once
// Managers with a class-wide Instance: the first one wins; a later duplicate
// removes itself (its whole object, or only the component, as the manager
// chooses) and reports false. Instance is cleared when the winner is destroyed.
//
//   class AdsManager : public Component, public SingleInstance<AdsManager> {
//     void OnCreate() override { if (!ClaimInstance(this, Duplicate::RemoveObject)) return; ... }
//     void OnDestroy() override { ReleaseInstance(this); }
//   };
#include "engine/core/Component.h"
#include "engine/core/RunState.h"
#include "engine/core/Scene.h"

namespace engine {

enum class Duplicate { RemoveObject, RemoveComponent, Keep };

template <typename T>
class SingleInstance {
 public:
  static inline T* Instance = nullptr;

 protected:
  SingleInstance() { (void)registered_; }
  // Safety net for a winner that never called ReleaseInstance.
  ~SingleInstance() {
    if (claimedAs_ && static_cast<const void*>(Instance) == claimedAs_) Instance = nullptr;
  }

  static bool ClaimInstance(T* self, Duplicate duplicate = Duplicate::RemoveObject) {
    (void)registered_;
    if (Instance && Instance != self) {
      Component& c = *self;
      if (duplicate == Duplicate::RemoveObject)
        c.scene().Destroy(c.object());
      else if (duplicate == Duplicate::RemoveComponent)
        c.scene().Destroy(c);
      return false;
    }
    Instance = self;
    static_cast<SingleInstance*>(self)->claimedAs_ = self;
    return true;
  }
  static void ReleaseInstance(T* self) {
    if (Instance != self) return;
    Instance = nullptr;
    static_cast<SingleInstance*>(self)->claimedAs_ = nullptr;
  }

 private:
  const void* claimedAs_ = nullptr;
  // A new run starts with no instance. Named in the constructor so that the
  // registration is instantiated for every T that is used.
  static inline const bool registered_ = [] {
    RunState::Register([] { Instance = nullptr; });
    return true;
  }();
};

}  // namespace engine
