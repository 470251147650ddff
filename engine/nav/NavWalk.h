#pragma once
// One walk of a character to a marker, watched until it gets there: the
// arrival routine every walking character of the game uses.
//
//   engine::WalkWatch watch;
//   watch.onArrived = [this] { Sit(); };
//   StartRoutine(engine::WalkTo(agent, marker, std::move(watch)));
//
// Started, it sends the agent to the marker (plus `offset`); each frame
// after that it asks whether the walker has arrived (within `reach` of the
// point, or the walker's own `arrived` test), and then runs onArrived and
// ends. While the walk is the agent's latest (no SetDestination since) and
// the walker is not held on purpose (`held` false, the agent enabled and not
// stopped), no walker stays stuck:
//  - a walk the crowd ended short (someone stands on its end) is asked again
//    once it has stood for kAskAgainSeconds;
//  - a walk that comes no closer by kProgressStep for kStuckSeconds is stuck:
//    a warning names it, and the agent is put back on the walkable surface
//    where it stands and sent on.
// An older walk still arrives (and runs its onArrived) if the walker ever
// comes within reach of its point, but is not asked again or unstuck. The
// routine ends without arriving when the marker or the agent goes away.
#include <functional>
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TransformRef.h"

namespace engine {

class NavAgent;

struct WalkWatch {
  glm::vec3 offset{0.0f};         // added to the marker's position
  float reach = -1.0f;            // arrived within this distance; < 0: the agent's stopping distance
  std::function<bool()> arrived;  // the walker's own test, instead of the distance
  std::function<bool()> held;     // true while the walker stands on purpose
  std::function<void()> onArrived;
};

inline constexpr float kAskAgainSeconds = 1.0f;
inline constexpr float kStuckSeconds = 20.0f;
inline constexpr float kProgressStep = 0.1f;
// How far from where it stands a stuck walker is looked for a walkable point.
inline constexpr float kUnstickReach = 10.0f;

Routine WalkTo(Ref<NavAgent> agent, TransformRef marker, WalkWatch watch = {});

}  // namespace engine
