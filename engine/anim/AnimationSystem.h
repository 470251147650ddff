#pragma once
// Advances every enabled animation controller once a frame (stage Animation,
// after the navigation agents have moved), then poses every mannequin from
// its controller. Controllers and mannequins register themselves.
// Threads: main thread only, like the scene it serves.
#include <vector>

namespace engine {

class AnimationController;
class Mannequin;
class Runtime;

class AnimationSystem {
 public:
  explicit AnimationSystem(Runtime& runtime);
  ~AnimationSystem();
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  void Add(AnimationController& controller);
  void Remove(AnimationController& controller);
  void Add(Mannequin& mannequin);
  void Remove(Mannequin& mannequin);

  int controllerCount() const { return static_cast<int>(controllers_.size()); }
  int mannequinCount() const { return static_cast<int>(mannequins_.size()); }

  void Tick(float deltaSeconds);

 private:
  Runtime& runtime_;
  int hookId_ = 0;
  std::vector<AnimationController*> controllers_;
  std::vector<Mannequin*> mannequins_;
};

}  // namespace engine
