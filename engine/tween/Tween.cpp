/*
 * Moves values from a start to an end over time, each on its own clock or placed on a sequence's
 * timeline. The Tweens functions build a TweenCore, hand it to the current runtime's TweenRunner
 * and return a handle sharing it, so options can be set afterwards. In each update the runner
 * advances a core's clock and calls RenderAt, which finds the loop and the progress, reads the
 * start value once through Capture and writes through Apply. A SequenceCore is such a core too:
 * its Apply renders the cores inside it, which the runner then leaves alone. Ending a tween only
 * sets a flag; Sweep later takes it off the list and drops its callbacks.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace detail {

namespace {
// Slack in seconds for comparing times: summed frame times seldom land exactly on an end or a loop
// boundary.
constexpr double kEps = 1e-6;

// The address is taken from the Trackable part in every case, so keys made from a Transform's
// object and from the object itself compare equal.
const void* KeyOf(const Trackable& t) {
  return static_cast<const void*>(&t);
}

template <typename T>
T LerpUnclamped(const T& a, const T& b, float e) {
  // e may lie outside 0 to 1: from 0 to 10 at e = 1.1 gives 11, which the overshooting eases rely
  // on.
  return a + (b - a) * e;
}

// Slerp that also runs past its ends (out-back and elastic overshoot), the shorter way.
glm::quat SlerpUnclamped(glm::quat from, glm::quat to, float e) {
  // The turn still to make, seen from `from`. For a 90 degree turn w is cos 45 = 0.707, so the
  // angle comes out as 90 degrees, and e = 1.1 turns 99.
  glm::quat delta = glm::inverse(from) * to;
  // q and -q are the same rotation; the one with positive w has an angle of at most 180 degrees,
  // hence the shorter way.
  if (delta.w < 0) delta = -delta;
  // Rounding can push w just past 1, where acos gives NaN.
  float w = std::clamp(delta.w, -1.0f, 1.0f);
  float angle = 2.0f * std::acos(w);
  float s = std::sqrt(std::max(0.0f, 1.0f - w * w));
  // With almost no turn the axis would be a division by nearly zero, so slerp handles this case.
  if (s < 1e-6f) return glm::normalize(from * glm::slerp(glm::quat(1, 0, 0, 0), delta, e));
  glm::vec3 axis(delta.x / s, delta.y / s, delta.z / s);
  return glm::normalize(from * glm::angleAxis(angle * e, axis));
}
}  // namespace

enum class TargetState { None, Alive, Gone };

// State and timing shared by all tweens; subclasses supply what is read and written. After killed
// or completed is set, the core is no longer active, and Sweep drops it from the runner.
struct TweenCore {
  virtual ~TweenCore() = default;

  // Options.
  float duration = 0;
  // Waited once, before the first loop, not before each one.
  float delay = 0;
  // Negative means endless; otherwise at least 1, which SetLoops sees to.
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  bool unscaled = false;

  // Only compared, never followed, so it may outlast the target; the token below tells whether the
  // target still exists.
  const void* targetKey = nullptr;
  std::weak_ptr<char> targetToken;
  bool hasTarget = false;

  std::function<void()> onComplete, onStep, onUpdate;

  // State. For a tween running on its own `elapsed` is its clock; inside a
  // sequence it is the local time last rendered.
  double elapsed = 0;
  long long renderedLoop = 0;
  long long stepDoneFor = -1;  // the last loop whose step callback has run
  bool started = false;
  // Keeps an owned tween's onComplete from running again at each further render past its end.
  bool endReached = false;
  bool killed = false;
  bool completed = false;
  bool paused = false;
  bool owned = false;  // inside a sequence
  // Update passes over a tween in the frame it was added, so options chained onto it are in place
  // before its first render.
  int bornFrame = 0;

  bool endless() const { return loops < 0; }
  // Length including the delay: 0.5 s delay and 3 loops of 2 s give 6.5. Infinite for endless
  // tweens, so the clamp in Update never stops them.
  double total() const {
    return endless() ? std::numeric_limits<double>::infinity()
                     : delay + static_cast<double>(duration) * loops;
  }
  // A tween whose target is gone counts as ended at once, even before a render marks it killed.
  bool active() const { return !killed && !completed && !Gone(); }
  bool Gone() const { return State() == TargetState::Gone; }

  virtual TargetState State() const {
    if (!hasTarget) return TargetState::None;
    return targetToken.expired() ? TargetState::Gone : TargetState::Alive;
  }
  // Reads the start value(s).
  virtual void Capture() {}
  // Writes the value at eased progress e.
  virtual void Apply(float e) = 0;
  // Back to the start, as if never played (a restarting parent's loop).
  virtual void Rewind() {
    // A tween that never started has captured no start value, so there is nothing to write back.
    // `started` stays set on purpose of the next loop: the captured value is used again instead of
    // being read anew.
    if (started && !killed) ApplyLoop(0, 0.0);
    elapsed = 0;
    renderedLoop = 0;
    stepDoneFor = -1;
    endReached = false;
  }
  // A restart loop of this tween begins.
  virtual void OnLoopRestart() {}
  // Ends the tweens inside with this target (sequences).
  virtual int KillInside(const void* key, bool complete) { return 0; }
  virtual bool TweeningInside(const void* key) const { return false; }
  virtual bool Contains(const TweenCore* other) const { return false; }
  // Drops callbacks and captured state so nothing outlives the tween.
  virtual void Release() {
    if (!completed) killed = true;
    onComplete = nullptr;
    onStep = nullptr;
    onUpdate = nullptr;
  }

  static void Call(const std::function<void()>& fn) {
    // Runs a copy, since the callback may replace or release the very function being run.
    if (auto copy = fn) copy();
  }

  void ApplyLoop(long long loop, double t) {
    if (killed) return;
    // Checked right before each write, because a callback run earlier in the same render may have
    // destroyed the target.
    if (Gone()) {
      killed = true;
      return;
    }
    // In a yoyo tween odd loops run backwards: loop 1 at t = 0.25 is eased as 0.75, so the way
    // back mirrors the way there.
    bool backwards = loopType == LoopType::Yoyo && (loop & 1) != 0;
    Apply(Evaluate(ease, static_cast<float>(backwards ? 1.0 - t : t)));
  }

  // Renders the tween at local time u (its delay included). Fires the step,
  // update and, inside a sequence, completion callbacks.
  void RenderAt(double u) {
    if (killed) return;
    if (Gone()) {
      killed = true;
      return;
    }
    elapsed = u;
    if (!started) {
      // Still waiting. The start value is read only once the delay is over, so changes made to the
      // target meanwhile are taken into account.
      if (u + kEps < delay) return;
      started = true;
      Capture();
      // Capture may call a getter given by the caller, which can kill this tween.
      if (killed) return;
    }
    // A sequence playing backwards can bring a started tween back into its delay; it then shows
    // its start value.
    double v = std::max(0.0, u - delay);
    // A duration of zero counts as finished at the first render past the delay, which puts the
    // value straight at its end.
    bool finished = !endless() && (duration <= 0 || v + kEps >= static_cast<double>(duration) * loops);
    long long loop = 0;
    double t = 1.0;
    if (finished) {
      loop = std::max(0, loops - 1);
    } else if (duration > 0) {
      // With a duration of 2 and 3 loops, v = 5 gives loop 2 at t = 0.5; v = 4 lands on a boundary
      // and becomes loop 1 at t = 1.
      double whole = std::floor(v / duration);
      t = (v - whole * duration) / duration;
      // Right on a boundary (give or take rounding) shows the end of the loop
      // that just ran, like a tween without loops on its last frame.
      if (whole > 0 && t * duration < kEps) {
        whole -= 1;
        t = 1.0;
      }
      loop = static_cast<long long>(whole);
    }
    if (loop > renderedLoop) {
      // Brings the loop being left to its exact end before the next begins, unless an earlier
      // render already did. Going from loop 0 to loop 5 in one frame makes this step call and then
      // three more.
      if (stepDoneFor < renderedLoop) {
        ApplyLoop(renderedLoop, 1.0);
        stepDoneFor = renderedLoop;
        Call(onStep);
      }
      // A very long frame may cross many loops; a few step calls are enough.
      for (long long i = 0; i < std::min<long long>(loop - renderedLoop - 1, 3) && !killed; ++i) Call(onStep);
      renderedLoop = loop;
      // Comes after the old loop's end and its step callback, so a sequence rewinds its tweens
      // only when they have played out.
      if (loopType == LoopType::Restart && !killed) OnLoopRestart();
    } else if (loop < renderedLoop) {
      // Time has run backwards, as inside a yoyo sequence: the later loop is left at its start
      // before the lower one is shown. Lowering stepDoneFor lets the re-entered loop report its
      // step again.
      ApplyLoop(renderedLoop, 0.0);
      renderedLoop = loop;
      stepDoneFor = std::min(stepDoneFor, loop - 1);
    }
    if (killed) return;
    ApplyLoop(loop, t);
    if (killed) return;
    Call(onUpdate);
    // The step of a loop that was hit exactly at its end, the last one included; stepDoneFor keeps
    // the next render from reporting it twice.
    if (t >= 1.0 && stepDoneFor < loop && !killed) {
      stepDoneFor = loop;
      Call(onStep);
    }
    if (finished && !endReached && !killed) {
      endReached = true;
      // Only tweens in a sequence report completion here. For the others Update or Complete does
      // it after setting `completed`.
      if (owned) Call(onComplete);
    } else if (!finished) {
      endReached = false;
    }
  }
};

template <typename T>
struct ValueTween : TweenCore {
  std::function<T()> get;
  std::function<void(T)> set;
  T from{}, to{};
  bool fixedFrom = false;

  void Capture() override {
    // Without a getter, or with a fixed start as Tweens::Float sets it, `from` stays as it was
    // given.
    if (!fixedFrom && get) from = get();
  }
  void Apply(float e) override {
    if (set) set(LerpUnclamped(from, to, e));
  }
  void Release() override {
    TweenCore::Release();
    get = nullptr;
    set = nullptr;
  }
};

// Turns to a fixed rotation by the shorter way, so never through more than 180 degrees before
// overshoot; TurnByTween is the one for full turns.
struct TurnTween : TweenCore {
  Transform* transform = nullptr;
  bool local = true;
  glm::quat from{1, 0, 0, 0}, to{1, 0, 0, 0};

  glm::quat Read() const { return local ? transform->localRotation() : transform->rotation(); }
  void Write(glm::quat q) const { local ? transform->SetLocalRotation(q) : transform->SetRotation(q); }
  void Capture() override { from = Read(); }
  void Apply(float e) override { Write(SlerpUnclamped(from, to, e)); }
};

// Scales the Euler angles instead of blending two rotations, so turns past 180 degrees are played
// in full: 720 degrees about one axis is at 360 when e is 0.5.
struct TurnByTween : TweenCore {
  Transform* transform = nullptr;
  glm::quat from{1, 0, 0, 0};
  glm::vec3 byDegrees{0};

  void Capture() override { from = transform->localRotation(); }
  void Apply(float e) override {
    transform->SetLocalRotation(glm::normalize(from * QuatFromEuler(byDegrees * e)));
  }
};

enum class Channel { LocalPosition, LocalScale, LocalRotation };

// Punches and shakes: an offset from the start value that returns to zero.
struct OffsetTween : TweenCore {
  Transform* transform = nullptr;
  Channel channel = Channel::LocalPosition;
  glm::vec3 base{0};
  glm::quat baseRotation{1, 0, 0, 0};

  virtual glm::vec3 Offset(float e) const = 0;
  virtual void Prepare() {}

  void Capture() override {
    // Every write is this base plus an offset, never the current value plus an offset, so rounding
    // does not add up and the end lands back on the start value.
    base = channel == Channel::LocalScale ? transform->localScale() : transform->localPosition();
    baseRotation = transform->localRotation();
    Prepare();
  }
  void Apply(float e) override {
    glm::vec3 o = Offset(e);
    switch (channel) {
      case Channel::LocalPosition:
        transform->SetLocalPosition(base + o);
        break;
      case Channel::LocalScale:
        transform->SetLocalScale(base + o);
        break;
      case Channel::LocalRotation:
        transform->SetLocalRotation(glm::normalize(baseRotation * QuatFromEuler(o)));
        break;
    }
  }
};

// A sine of `vibrato` half swings that fades in a straight line. With vibrato 10, e = 0.05 is the
// first peak at 0.95 of the punch, and e = 0.15 swings back by 0.85 times elasticity; elasticity 0
// keeps it on one side.
struct PunchTween : OffsetTween {
  glm::vec3 punch{0};
  int vibrato = 10;
  float elasticity = 1;

  glm::vec3 Offset(float e) const override {
    // Exactly zero at both ends, so the start value comes back without a rounding rest of the
    // sine.
    if (e <= 0.0f || e >= 1.0f) return glm::vec3(0);
    float swing = std::sin(std::numbers::pi_v<float> * static_cast<float>(vibrato) * e);
    if (swing < 0) swing *= elasticity;
    return punch * swing * (1.0f - e);
  }
};

// Moves in straight lines through random points around the start value. The points are made once,
// at Capture, so every loop repeats the same shake.
struct ShakeTween : OffsetTween {
  glm::vec3 strength{0};
  int vibrato = 10;
  float randomness = 90;
  bool fadeOut = true;
  std::vector<glm::vec3> points;  // the last one is zero

  static glm::vec3 RandomDirection() {
    // Draws from a cube and keeps only points within the unit sphere, as the cube's corners would
    // otherwise be favoured. Very short vectors are refused because dividing by their length is
    // unstable; after 16 misses a fixed direction serves.
    for (int i = 0; i < 16; ++i) {
      glm::vec3 v(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f));
      float len = glm::length(v);
      if (len > 1e-3f && len <= 1.0f) return v / len;
    }
    return glm::vec3(1, 0, 0);
  }

  void Prepare() override {
    // At least two points: one jump and the zero that ends the shake. Vibrato 10 over 0.5 s makes
    // 5.
    int count = std::max(2, static_cast<int>(static_cast<float>(vibrato) * duration));
    points.assign(count, glm::vec3(0));
    glm::vec3 dir = RandomDirection();
    for (int k = 0; k < count - 1; ++k) {
      if (k > 0) {
        // Roughly opposite the last jump, up to `randomness` degrees off it.
        glm::vec3 back = -dir;
        glm::vec3 axis = glm::cross(back, RandomDirection());
        // The cross product vanishes when the random direction lies along `back`. World up is
        // tried next, and if `back` is itself vertical the x axis is surely square to it.
        if (glm::length(axis) < 1e-3f) axis = glm::cross(back, glm::vec3(0, 1, 0));
        if (glm::length(axis) < 1e-3f) axis = glm::vec3(1, 0, 0);
        float angle = glm::radians(Random::Range(-randomness, randomness));
        dir = glm::normalize(glm::angleAxis(angle, glm::normalize(axis)) * back);
      }
      // With 5 points the fading sizes are 1, 0.75, 0.5 and 0.25; the fifth stays zero from the
      // assign above.
      float magnitude = fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(count - 1) : 1.0f;
      points[k] = dir * strength * magnitude;
    }
  }

  glm::vec3 Offset(float e) const override {
    if (points.empty() || e <= 0.0f || e >= 1.0f) return glm::vec3(0);
    // Each point takes an equal share of the time, and the first line starts from zero. With 5
    // points e = 0.5 gives 2.5: halfway from points[1] to points[2].
    float pos = e * static_cast<float>(points.size());
    size_t seg = std::min(points.size() - 1, static_cast<size_t>(pos));
    float local = pos - static_cast<float>(seg);
    glm::vec3 prev = seg == 0 ? glm::vec3(0) : points[seg - 1];
    return prev + (points[seg] - prev) * local;
  }
};

// A tween whose value is a position on a timeline of tweens and callbacks. Being a TweenCore, it
// gets delay, loops, easing and nesting from the same code as a single tween.
struct SequenceCore : TweenCore {
  struct Item {
    double start = 0;
    std::shared_ptr<TweenCore> tween;  // or a callback
    std::function<void()> callback;
  };
  std::vector<Item> items;
  double lastPos = -1;     // timeline position last rendered; -1 before the first
  double lastAddedAt = 0;  // where Join puts the next tween

  // Linear, so that timeline seconds pass like real ones; the default ease would speed up and slow
  // down everything inside.
  SequenceCore() { ease = Ease::Linear; }

  // The timeline runs to the end of whatever lies furthest on it (intervals included).
  void Extend(double end) { duration = std::max(duration, static_cast<float>(end)); }

  TargetState State() const override {
    if (hasTarget) return TweenCore::State();
    // Without a target of its own it lives as long as any target inside it.
    bool anyGone = false;
    for (auto& it : items) {
      if (!it.tween) continue;
      TargetState s = it.tween->State();
      if (s == TargetState::Alive) return TargetState::Alive;
      anyGone |= s == TargetState::Gone;
    }
    // Gone only when some target was destroyed and none is left alive; with no targets at all the
    // sequence plays on.
    return anyGone ? TargetState::Gone : TargetState::None;
  }

  void Apply(float e) override { RenderTimeline(static_cast<double>(e) * duration); }

  // Brings everything on the timeline to `pos`, which may lie before the last position when a yoyo
  // loop runs back. Callbacks run only when passed going forward.
  void RenderTimeline(double pos) {
    bool forward = pos >= lastPos;
    auto visit = [&](Item& it) {
      if (!it.tween) {
        // The open lower bound makes a callback run once per pass, and lastPos = -1 lets one at 0
        // run on the first render. The slack catches one placed at the very end.
        if (forward && lastPos < it.start && it.start <= pos + kEps) Call(it.callback);
        return;
      }
      TweenCore& c = *it.tween;
      if (c.killed) return;
      double length = c.total();
      if (length <= 0) {
        // A tween without length would always have a local time of 0, equal to its elapsed, and be
        // skipped below; so it is triggered like a callback.
        if (forward && lastPos < it.start && it.start <= pos + kEps) c.RenderAt(0);
        return;
      }
      // A tween at 2 with length 3 gets local time 2 at position 4, and stays at 3 after position
      // 5. One not yet reached has 0 for both values and is left alone, so it captures its start
      // value only when its turn comes, after what ran before it.
      double local = std::clamp(pos - it.start, 0.0, length);
      if (local != c.elapsed) c.RenderAt(local);
    };
    const size_t n = items.size();
    // Going back, the order is reversed, so where several tweens write the same value the earliest
    // has the last word, as it should at the start.
    for (size_t i = 0; i < n && !killed; ++i) visit(items[forward ? i : n - 1 - i]);
    lastPos = pos;
  }

  void OnLoopRestart() override {
    // Last to first: after a move from 0 to 5 and one from 5 to 8, the rewinds write 5 and then 0.
    for (size_t i = items.size(); i-- > 0;)
      if (items[i].tween) items[i].tween->Rewind();
    // Lets callbacks at time 0 run again in the new loop.
    lastPos = -1;
  }
  void Rewind() override {
    OnLoopRestart();
    elapsed = 0;
    renderedLoop = 0;
    stepDoneFor = -1;
    endReached = false;
  }

  int KillInside(const void* key, bool complete) override {
    int count = 0;
    for (auto& it : items) {
      if (!it.tween || it.tween->killed) continue;
      TweenCore& c = *it.tween;
      if (c.hasTarget && c.targetKey == key) {
        // Rendering the full length also runs the tween's own onComplete, as it is owned; an
        // endless one has no end to render and is just stopped.
        if (complete && !c.endless()) c.RenderAt(c.total());
        c.killed = true;
        ++count;
      } else {
        // Not aimed at this target itself, but a nested sequence may hold tweens that are.
        count += c.KillInside(key, complete);
      }
    }
    return count;
  }
  bool TweeningInside(const void* key) const override {
    for (auto& it : items)
      if (it.tween && !it.tween->killed && !it.tween->Gone() &&
          ((it.tween->hasTarget && it.tween->targetKey == key) || it.tween->TweeningInside(key)))
        return true;
    return false;
  }
  bool Contains(const TweenCore* other) const override {
    for (auto& it : items)
      if (it.tween && (it.tween.get() == other || it.tween->Contains(other))) return true;
    return false;
  }
  void Release() override {
    TweenCore::Release();
    for (auto& it : items)
      if (it.tween) it.tween->Release();
    items.clear();
  }
};

// The running tweens of one runtime, advanced in the Tweens stage.
class TweenRunner {
 public:
  explicit TweenRunner(Runtime& runtime) : runtime_(runtime) {
    hook_ = runtime.AddStageHook(Stage::Tweens, [this] { Update(); });
  }
  ~TweenRunner() {
    // The hook captures `this`, so it has to go before the runner does.
    runtime_.RemoveStageHook(hook_);
    for (auto& c : active_) c->Release();
  }
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  void Add(std::shared_ptr<TweenCore> core) {
    core->bornFrame = runtime_.frameCount;
    active_.push_back(std::move(core));
  }

  std::vector<std::shared_ptr<TweenCore>>& active() { return active_; }
  int frameCount() const { return runtime_.frameCount; }

  void Update() {
    // Callbacks may add tweens, which go at the end and wait for a later frame. The copied pointer
    // keeps the core alive even if the list is reallocated meanwhile.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
      std::shared_ptr<TweenCore> c = active_[i];
      if (c->owned || !c->active() || c->paused || c->bornFrame >= runtime_.frameCount) continue;
      double dt = c->unscaled ? runtime_.unscaledDeltaTime : runtime_.deltaTime;
      // Cut to the full length: at 0.9 of 1 s, a frame of 0.3 s renders exactly 1.0.
      double u = std::min(c->elapsed + dt, c->total());
      c->RenderAt(u);
      if (c->killed || c->Gone()) continue;
      if (!c->endless() && u + kEps >= c->total()) {
        // Set before the callback, so a Kill or Complete made inside it does nothing and
        // onComplete cannot run twice.
        c->completed = true;
        TweenCore::Call(c->onComplete);
      }
    }
    Sweep();
  }

  void Sweep() {
    // Stable, so the remaining tweens keep updating in the order they were added. Tweens taken
    // into a sequence leave the list here too.
    auto done =
        std::stable_partition(active_.begin(), active_.end(),
                              [](const std::shared_ptr<TweenCore>& c) { return !c->owned && c->active(); });
    // Ended cores are moved out before Release, because dropping a callback can destroy what it
    // captured, and the list should be whole by then.
    std::vector<std::shared_ptr<TweenCore>> ended(std::make_move_iterator(done),
                                                  std::make_move_iterator(active_.end()));
    active_.erase(done, active_.end());
    // Owned tweens are skipped: their sequence still plays them and releases them itself.
    for (auto& c : ended)
      if (!c->owned) c->Release();
  }

 private:
  Runtime& runtime_;
  int hook_ = 0;
  std::vector<std::shared_ptr<TweenCore>> active_;
};

struct TweenAccess {
  static Tween Make(std::shared_ptr<TweenCore> core) { return Tween(std::move(core)); }
};

}  // namespace detail

using detail::TweenCore;
using detail::TweenRunner;

namespace {

// Null when there is no current runtime; callers have to check.
TweenRunner* Runner() {
  if (!Runtime::HasCurrent()) return nullptr;
  return &Runtime::Current().Get<TweenRunner>();
}

template <typename Core>
Tween Start(std::shared_ptr<Core> core, const Trackable& target, float duration) {
  // Negative durations become zero, which finishes at the first render. The handle is returned
  // even without a world, so option calls chained onto it still work.
  core->duration = std::max(0.0f, duration);
  core->targetKey = detail::KeyOf(target);
  core->targetToken = target.LifetimeToken();
  core->hasTarget = true;
  if (TweenRunner* r = Runner())
    r->Add(core);
  else
    Log::Error("A tween was made with no running world; it will not play");
  return detail::TweenAccess::Make(std::static_pointer_cast<TweenCore>(core));
}

const Trackable& TargetOf(Transform& t) {
  return t.object();
}

template <typename T>
Tween Value(const Trackable& target, std::function<T()> get, std::function<void(T)> set, T to,
            float duration) {
  auto c = std::make_shared<detail::ValueTween<T>>();
  c->get = std::move(get);
  c->set = std::move(set);
  c->to = to;
  return Start(c, target, duration);
}

Tween TransformVec3(Transform& t, glm::vec3 to, float duration, glm::vec3 (Transform::*get)() const,
                    void (Transform::*set)(glm::vec3)) {
  Transform* tp = &t;
  return Value<glm::vec3>(
      TargetOf(t), [tp, get] { return (tp->*get)(); }, [tp, set](glm::vec3 v) { (tp->*set)(v); }, to,
      duration);
}

Tween MakeTurn(Transform& t, glm::quat to, float duration, bool local) {
  auto c = std::make_shared<detail::TurnTween>();
  c->transform = &t;
  c->local = local;
  // SlerpUnclamped reads an angle out of w, which holds only for unit quaternions.
  c->to = glm::normalize(to);
  return Start(c, TargetOf(t), duration);
}

Tween MakePunch(Transform& t, detail::Channel channel, glm::vec3 punch, float duration, int vibrato,
                float elasticity) {
  auto c = std::make_shared<detail::PunchTween>();
  c->transform = &t;
  c->channel = channel;
  c->punch = punch;
  c->vibrato = std::max(1, vibrato);
  c->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  // Offset already shapes the fade, so the default ease is replaced to keep the swings evenly
  // spaced.
  c->ease = Ease::Linear;
  return Start(c, TargetOf(t), duration);
}

Tween MakeShake(Transform& t, detail::Channel channel, float duration, glm::vec3 strength, int vibrato,
                float randomness, bool fadeOut) {
  auto c = std::make_shared<detail::ShakeTween>();
  c->transform = &t;
  c->channel = channel;
  c->strength = strength;
  c->vibrato = std::max(1, vibrato);
  c->randomness = std::clamp(randomness, 0.0f, 180.0f);
  c->fadeOut = fadeOut;
  c->ease = Ease::Linear;
  return Start(c, TargetOf(t), duration);
}

}  // namespace

// ---- Tween ----

Tween& Tween::SetEase(Ease ease) {
  if (core_) core_->ease = ease;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (!core_) return *this;
  // renderedLoop and the total length depend on the loop settings, so changing them midway would
  // make the position jump. Any negative count becomes -1, and 0 becomes 1.
  if (core_->started) {
    Log::Warning("A tween's loops cannot change once it has started");
    return *this;
  }
  core_->loops = loops < 0 ? -1 : std::max(1, loops);
  core_->loopType = type;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (core_ && !core_->started) core_->delay = std::max(0.0f, seconds);
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  if (core_) core_->unscaled = unscaled;
  return *this;
}

// Replaces both what Tweens::Kill looks for and whose lifetime ends the tween. On a sequence it
// also overrides the lifetimes of the targets inside.
Tween& Tween::SetTarget(const Trackable& target) {
  if (!core_) return *this;
  core_->targetKey = detail::KeyOf(target);
  core_->targetToken = target.LifetimeToken();
  core_->hasTarget = true;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (core_) core_->onComplete = std::move(fn);
  return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
  if (core_) core_->onStep = std::move(fn);
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (core_) core_->onUpdate = std::move(fn);
  return *this;
}

void Tween::Kill(bool complete) {
  if (!core_ || !core_->active()) return;
  if (complete) {
    Complete();
    return;
  }
  // Only flagged, and no onComplete runs. Inside a sequence the flag is enough, as the timeline
  // passes over killed tweens.
  core_->killed = true;
}

void Tween::Complete() {
  if (!core_ || !core_->active()) return;
  auto c = core_;  // callbacks may drop this handle
  if (c->owned) {
    Log::Warning("A tween inside a sequence completes with its sequence");
    return;
  }
  if (c->endless()) {
    // With no final end to go to, an endless tween is put at the end of its current loop, without
    // step or update callbacks; onComplete still follows.
    c->ApplyLoop(c->renderedLoop, 1.0);
  } else {
    // Runs the step and update callbacks on the way, any of which may kill the tween; hence the
    // check that follows.
    c->RenderAt(c->total());
  }
  if (!c->active()) return;
  c->completed = true;
  TweenCore::Call(c->onComplete);
}

void Tween::Pause() {
  if (core_) core_->paused = true;
}
void Tween::Play() {
  if (core_) core_->paused = false;
}

bool Tween::IsActive() const {
  return core_ && core_->active();
}
bool Tween::IsPlaying() const {
  return IsActive() && !core_->paused;
}
bool Tween::IsComplete() const {
  return core_ && core_->completed;
}
// One loop without the delay; for a sequence, the length of its timeline.
float Tween::duration() const {
  return core_ ? core_->duration : 0.0f;
}
// Counts the delay and the loops already played.
float Tween::elapsed() const {
  return core_ ? static_cast<float>(core_->elapsed) : 0.0f;
}

// ---- Sequence ----

detail::SequenceCore* Sequence::sequence() const {
  // The cast is unchecked, so a Sequence handle must hold either nothing or a SequenceCore, as
  // NewSequence makes it.
  return static_cast<detail::SequenceCore*>(core_.get());
}

namespace {
bool CanAdd(detail::SequenceCore* s, const Tween& t, const std::shared_ptr<TweenCore>& c) {
  if (!s) return false;
  if (s->started || !s->active()) {
    Log::Warning("A sequence takes no more once it has started or ended");
    return false;
  }
  if (!c) return false;
  // A loop of sequences would make State, Contains and rendering recurse without end.
  if (c.get() == s || c->Contains(s)) {
    Log::Warning("A sequence cannot hold itself");
    return false;
  }
  if (c->owned) {
    Log::Warning("A tween can be in one sequence only");
    return false;
  }
  // elapsed > 0 also catches a tween already waiting out its delay.
  if (c->started || c->elapsed > 0 || !c->active()) {
    Log::Warning("A tween that has started or ended cannot join a sequence");
    return false;
  }
  if (c->endless()) {
    Log::Warning("An endless tween plays once inside a sequence");
    // An endless tween has an infinite length, so the timeline would never end.
    c->loops = 1;
  }
  return true;
}
}  // namespace

Sequence& Sequence::Insert(float atSeconds, Tween tween) {
  detail::SequenceCore* s = sequence();
  if (!CanAdd(s, tween, tween.core_)) return *this;
  double at = std::max(0.0f, atSeconds);
  // From here on the runner passes over the tween and drops it from its list at the next Sweep.
  tween.core_->owned = true;
  s->items.push_back({at, tween.core_, nullptr});
  s->lastAddedAt = at;
  // The length is taken now, so the tween's delay and loops have to be set before it is inserted.
  s->Extend(at + tween.core_->total());
  return *this;
}

Sequence& Sequence::Append(Tween tween) {
  // The end of the timeline, intervals included: after a 2 s tween and a 1 s interval the next
  // tween starts at 3.
  if (detail::SequenceCore* s = sequence()) Insert(s->duration, std::move(tween));
  return *this;
}

Sequence& Sequence::Join(Tween tween) {
  if (detail::SequenceCore* s = sequence()) Insert(static_cast<float>(s->lastAddedAt), std::move(tween));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  detail::SequenceCore* s = sequence();
  if (!s || s->started) return *this;
  // A Join right after an interval therefore starts together with the interval, not after it.
  s->lastAddedAt = s->duration;
  s->duration += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  detail::SequenceCore* s = sequence();
  if (!s || s->started) return *this;
  double by = std::max(0.0f, seconds);
  // Everything moves together, Join's mark included: with 1 s prepended, items at 0 and 2 start at
  // 1 and 3.
  for (auto& it : s->items) it.start += by;
  s->lastAddedAt += by;
  s->duration += static_cast<float>(by);
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  detail::SequenceCore* s = sequence();
  if (!s || s->started) return *this;
  double at = std::max(0.0f, atSeconds);
  s->items.push_back({at, nullptr, std::move(fn)});
  // A Join after a callback starts at the callback's time, and a callback placed past the end
  // lengthens the timeline.
  s->lastAddedAt = at;
  s->Extend(at);
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (detail::SequenceCore* s = sequence()) InsertCallback(s->duration, std::move(fn));
  return *this;
}

// ---- Tweens ----

Tween Tweens::Move(Transform& t, glm::vec3 to, float duration) {
  return TransformVec3(t, to, duration, &Transform::position, &Transform::SetPosition);
}
Tween Tweens::LocalMove(Transform& t, glm::vec3 to, float duration) {
  return TransformVec3(t, to, duration, &Transform::localPosition, &Transform::SetLocalPosition);
}
Tween Tweens::Scale(Transform& t, glm::vec3 to, float duration) {
  return TransformVec3(t, to, duration, &Transform::localScale, &Transform::SetLocalScale);
}
Tween Tweens::Scale(Transform& t, float to, float duration) {
  return Scale(t, glm::vec3(to), duration);
}

Tween Tweens::Turn(Transform& t, glm::quat to, float duration) {
  return MakeTurn(t, to, duration, false);
}
Tween Tweens::Turn(Transform& t, glm::vec3 toEulerDegrees, float duration) {
  return MakeTurn(t, QuatFromEuler(toEulerDegrees), duration, false);
}
Tween Tweens::LocalTurn(Transform& t, glm::quat to, float duration) {
  return MakeTurn(t, to, duration, true);
}
Tween Tweens::LocalTurn(Transform& t, glm::vec3 toEulerDegrees, float duration) {
  return MakeTurn(t, QuatFromEuler(toEulerDegrees), duration, true);
}
Tween Tweens::LocalTurnBy(Transform& t, glm::vec3 byEulerDegrees, float duration) {
  auto c = std::make_shared<detail::TurnByTween>();
  c->transform = &t;
  c->byDegrees = byEulerDegrees;
  return Start(c, TargetOf(t), duration);
}

Tween Tweens::PunchPosition(Transform& t, glm::vec3 punch, float duration, int vibrato, float elasticity) {
  return MakePunch(t, detail::Channel::LocalPosition, punch, duration, vibrato, elasticity);
}
Tween Tweens::PunchScale(Transform& t, glm::vec3 punch, float duration, int vibrato, float elasticity) {
  return MakePunch(t, detail::Channel::LocalScale, punch, duration, vibrato, elasticity);
}
Tween Tweens::PunchRotation(Transform& t, glm::vec3 punchDegrees, float duration, int vibrato,
                            float elasticity) {
  return MakePunch(t, detail::Channel::LocalRotation, punchDegrees, duration, vibrato, elasticity);
}

Tween Tweens::ShakePosition(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness,
                            bool fadeOut) {
  return MakeShake(t, detail::Channel::LocalPosition, duration, strength, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                            bool fadeOut) {
  return ShakePosition(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeRotation(Transform& t, float duration, glm::vec3 strengthDegrees, int vibrato,
                            float randomness, bool fadeOut) {
  return MakeShake(t, detail::Channel::LocalRotation, duration, strengthDegrees, vibrato, randomness,
                   fadeOut);
}
Tween Tweens::ShakeScale(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness,
                         bool fadeOut) {
  return MakeShake(t, detail::Channel::LocalScale, duration, strength, vibrato, randomness, fadeOut);
}
Tween Tweens::ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness,
                         bool fadeOut) {
  return ShakeScale(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

Tween Tweens::To(const Trackable& target, std::function<float()> get, std::function<void(float)> set,
                 float to, float duration) {
  return Value<float>(target, std::move(get), std::move(set), to, duration);
}
Tween Tweens::To(const Trackable& target, std::function<glm::vec2()> get, std::function<void(glm::vec2)> set,
                 glm::vec2 to, float duration) {
  return Value<glm::vec2>(target, std::move(get), std::move(set), to, duration);
}
Tween Tweens::To(const Trackable& target, std::function<glm::vec3()> get, std::function<void(glm::vec3)> set,
                 glm::vec3 to, float duration) {
  return Value<glm::vec3>(target, std::move(get), std::move(set), to, duration);
}
Tween Tweens::To(const Trackable& target, std::function<glm::vec4()> get, std::function<void(glm::vec4)> set,
                 glm::vec4 to, float duration) {
  return Value<glm::vec4>(target, std::move(get), std::move(set), to, duration);
}

Tween Tweens::Float(const Trackable& target, float from, float to, float duration,
                    std::function<void(float)> set) {
  auto c = std::make_shared<detail::ValueTween<float>>();
  c->set = std::move(set);
  c->from = from;
  c->to = to;
  // Marks the start as given, so Capture does not replace it.
  c->fixedFrom = true;
  return Start(c, target, duration);
}

Sequence Tweens::NewSequence() {
  auto c = std::make_shared<detail::SequenceCore>();
  if (TweenRunner* r = Runner())
    r->Add(c);
  else
    Log::Error("A tween was made with no running world; it will not play");
  return Sequence(c);
}

Sequence Tweens::NewSequence(const Trackable& owner) {
  Sequence s = NewSequence();
  // The owner's lifetime alone now decides whether the sequence goes on, and killing by owner ends
  // it whole.
  s.SetTarget(owner);
  return s;
}

int Tweens::Kill(const Trackable& target, bool complete) {
  TweenRunner* r = Runner();
  if (!r) return 0;
  const void* key = detail::KeyOf(target);
  int count = 0;
  // Completing may start new tweens; only those running now are affected.
  std::vector<std::shared_ptr<TweenCore>> now = r->active();
  for (auto& c : now) {
    if (c->owned || !c->active()) continue;
    // A sequence aimed at the target is ended whole and counts as one; otherwise only the matching
    // tweens inside it are ended, each counted.
    if (c->hasTarget && c->targetKey == key) {
      detail::TweenAccess::Make(c).Kill(complete);
      ++count;
    } else {
      count += c->KillInside(key, complete);
    }
  }
  return count;
}

int Tweens::Kill(Transform& t, bool complete) {
  return Kill(TargetOf(t), complete);
}

void Tweens::KillAll() {
  if (TweenRunner* r = Runner())
    for (auto& c : r->active()) c->killed = true;
}

bool Tweens::IsTweening(const Trackable& target) {
  TweenRunner* r = Runner();
  if (!r) return false;
  const void* key = detail::KeyOf(target);
  for (auto& c : r->active()) {
    // Paused tweens and those still in their delay count as running too.
    if (c->owned || !c->active()) continue;
    if ((c->hasTarget && c->targetKey == key) || c->TweeningInside(key)) return true;
  }
  return false;
}

bool Tweens::IsTweening(Transform& t) {
  return IsTweening(TargetOf(t));
}

int Tweens::activeCount() {
  TweenRunner* r = Runner();
  if (!r) return 0;
  // A sequence counts as one, whatever it holds.
  return static_cast<int>(std::count_if(r->active().begin(), r->active().end(),
                                        [](auto& c) { return !c->owned && c->active(); }));
}

}  // namespace engine
