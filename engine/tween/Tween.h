#pragma once
// Tweens: a value driven from where it is to where it should be over a
// duration, along an easing curve. They advance in the Tweens stage of the
// frame, after routines and before OnLateUpdate.
//
//   Tweens::Move(box.transform(), slot, 0.5f).SetEase(Ease::OutBack).OnComplete([&] { ... });
//   Tweens::LocalTurn(plate, glm::vec3(0, 180, 0), 0.5f);          // the shorter way
//   Tweens::LocalTurnBy(flap, glm::vec3(0, 0, -230), 2.0f);        // the whole angle, past 180
//   Tweens::Scale(button, glm::vec3(1.1f), 1).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
//   Tweens::To(image, [&] { return image.fillAmount; }, [&](float v) { image.fillAmount = v; }, 0.0f, 2);
//
//   Sequence s = Tweens::NewSequence();
//   s.Append(Tweens::Move(cam, a, 2)).Join(Tweens::Turn(cam, qa, 2))
//    .AppendInterval(0.5f).AppendCallback([&] { ... }).Insert(0, Tweens::Scale(icon, glm::vec3(2), 1));
//
// Rules the game relies on:
// - A tween starts by itself. It captures its start value when it first
//   advances (after its delay), so a tween made this frame starts from
//   wherever the value is on the next frame, and ends `duration` seconds of
//   frame time after it was made.
// - Every tween has a target (the scene object of a transform tween, the
//   object or component passed to a value tween). Once the target is
//   destroyed the tween ends silently: nothing more is written, no callback.
// - Kill(target) ends every tween on that target, also those inside
//   sequences, without completing them (unless asked to).
// - A sequence owns the tweens added to it; they no longer run on their own.
//   Add tweens before the sequence first advances, and set their options
//   (ease, loops, delay) before adding them.
// - Scaled time by default; SetUnscaledTime() keeps a tween running while
//   the time scale is 0 (pause menus).
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

class Transform;

namespace detail {
struct TweenCore;
struct SequenceCore;
struct TweenAccess;
}  // namespace detail

enum class LoopType {
  Restart,  // each loop starts again from the start value
  Yoyo,     // every second loop plays backwards
};

// A handle to a tween; copies refer to the same tween. A default handle, or
// one whose tween has ended, ignores every call.
class Tween {
 public:
  Tween() = default;

  // Options (set them right after making the tween).
  Tween& SetEase(Ease ease);
  // loops: how many times it plays in all; -1 plays for ever (and never completes).
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetDelay(float seconds);
  Tween& SetUnscaledTime(bool unscaled = true);
  // Ties the tween to a target: killed by Kill(target), ended when it is destroyed.
  Tween& SetTarget(const Trackable& target);

  // After the last loop (not for endless loops, not when killed).
  Tween& OnComplete(std::function<void()> fn);
  // After each loop, the last one included.
  Tween& OnStepComplete(std::function<void()> fn);
  // After each advance.
  Tween& OnUpdate(std::function<void()> fn);

  // Ends the tween where it is; with complete, jumps to the end and completes it.
  void Kill(bool complete = false);
  // Jumps to the end and completes (endless loops: to the end of this loop).
  void Complete();
  void Pause();
  void Play();

  bool valid() const { return core_ != nullptr; }
  // Neither completed nor killed (nor ended with its target).
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;
  // One loop, without the delay.
  float duration() const;
  // Seconds advanced so far, delay included.
  float elapsed() const;

  bool operator==(const Tween& other) const { return core_ == other.core_; }

 protected:
  friend class Sequence;
  friend class Tweens;
  friend struct detail::TweenAccess;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
  std::shared_ptr<detail::TweenCore> core_;
};

// A timeline of tweens, intervals and callbacks; itself a tween (loops, ease
// over the whole timeline, completion). Its default ease is linear.
class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the end of the timeline.
  Sequence& Append(Tween tween);
  // At the start of the last tween appended or joined, side by side with it.
  Sequence& Join(Tween tween);
  // At this many seconds from the start of the timeline.
  Sequence& Insert(float atSeconds, Tween tween);
  Sequence& AppendInterval(float seconds);
  // Pushes everything already placed later by this many seconds.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);

 private:
  friend class Tweens;
  friend struct detail::TweenAccess;
  explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
  detail::SequenceCore* sequence() const;
};

// Makes tweens and kills them. Each runtime has its own set of running tweens.
class Tweens {
 public:
  // Transform tweens; the target is the transform's scene object.
  static Tween Move(Transform& t, glm::vec3 to, float duration);
  static Tween LocalMove(Transform& t, glm::vec3 to, float duration);
  // To a rotation, the shorter way.
  static Tween Turn(Transform& t, glm::quat to, float duration);
  static Tween Turn(Transform& t, glm::vec3 toEulerDegrees, float duration);
  static Tween LocalTurn(Transform& t, glm::quat to, float duration);
  static Tween LocalTurn(Transform& t, glm::vec3 toEulerDegrees, float duration);
  // By Euler degrees about the transform's own axes, added to its rotation,
  // the whole way round (so -230 turns 230 degrees, not 130 the other way).
  static Tween LocalTurnBy(Transform& t, glm::vec3 byEulerDegrees, float duration);
  static Tween Scale(Transform& t, glm::vec3 to, float duration);
  static Tween Scale(Transform& t, float to, float duration);

  // Punches swing out towards `punch` and back past the start, fading, and
  // end where they started. vibrato: swings in all; elasticity: how far each
  // swing back goes past the start (0 none, 1 as far as out). Linear by default.
  static Tween PunchPosition(Transform& t, glm::vec3 punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f);
  static Tween PunchScale(Transform& t, glm::vec3 punch, float duration, int vibrato = 10,
                          float elasticity = 1.0f);
  static Tween PunchRotation(Transform& t, glm::vec3 punchDegrees, float duration, int vibrato = 10,
                             float elasticity = 1.0f);

  // Shakes jump between random offsets up to `strength` (per axis), vibrato
  // times a second, each at most `randomness` degrees away from the opposite
  // of the last; with fadeOut they shrink to nothing. They end where they
  // started. Linear by default; the draws use the game's seeded Random.
  static Tween ShakePosition(Transform& t, float duration, glm::vec3 strength, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true);
  static Tween ShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true);
  static Tween ShakeRotation(Transform& t, float duration, glm::vec3 strengthDegrees, int vibrato = 10,
                             float randomness = 90.0f, bool fadeOut = true);
  static Tween ShakeScale(Transform& t, float duration, glm::vec3 strength, int vibrato = 10,
                          float randomness = 90.0f, bool fadeOut = true);
  static Tween ShakeScale(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                          float randomness = 90.0f, bool fadeOut = true);

  // Value tweens (fill amounts, colours, widget positions): from what `get`
  // returns when the tween starts to `to`. The target is what the setter
  // writes to; the tween ends with it.
  static Tween To(const Trackable& target, std::function<float()> get, std::function<void(float)> set,
                  float to, float duration);
  static Tween To(const Trackable& target, std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
                  glm::vec2 to, float duration);
  static Tween To(const Trackable& target, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                  glm::vec3 to, float duration);
  static Tween To(const Trackable& target, std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
                  glm::vec4 to, float duration);
  // From a fixed value.
  static Tween Float(const Trackable& target, float from, float to, float duration,
                     std::function<void(float)> set);

  // An empty sequence. With an owner it ends when the owner is destroyed,
  // which a sequence of only intervals and callbacks needs to be safe.
  static Sequence NewSequence();
  static Sequence NewSequence(const Trackable& owner);

  // Ends every tween on the target; returns how many. With complete they
  // jump to their end and complete instead.
  static int Kill(const Trackable& target, bool complete = false);
  static int Kill(Transform& t, bool complete = false);
  static void KillAll();
  static bool IsTweening(const Trackable& target);
  static bool IsTweening(Transform& t);
  // Tweens running on their own (not counting those inside sequences).
  static int activeCount();
};

}  // namespace engine
