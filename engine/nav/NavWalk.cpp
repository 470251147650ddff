/*
 * Sends an agent to a marker and keeps it from getting stuck on the way. WalkTo re-reads the
 * marker's position each frame and compares the agent's distance with the closest yet. Too long
 * without a gain calls Unstick, which warps the agent to the nearest walkable point and sends it
 * on. walkCount ties the routine to its own walk, so it is read again after each SetDestination
 * made here.
 */
#include "engine/nav/NavWalk.h"

#include <limits>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMesh.h"

namespace engine {

namespace {

void Unstick(NavAgent& agent, const Transform& marker, glm::vec3 target) {
  const glm::vec3 at = agent.transform().position();
  Log::Warning(
      "{} made no progress towards {} for {:g} s, stuck at ({:.2f}, {:.2f}, {:.2f}); put back on its way",
      agent.object().name, marker.object().name, kStuckSeconds, at.x, at.y, at.z);
  if (Runtime::HasCurrent())
    if (std::optional<glm::vec3> walkable =
            Runtime::Current().Get<NavMesh>().SamplePosition(at, kUnstickReach))
      agent.Warp(*walkable);
  agent.SetDestination(target);
}

}  // namespace

Routine WalkTo(Ref<NavAgent> agent, TransformRef marker, WalkWatch watch) {
  if (!agent || !marker) co_return;
  agent->SetDestination(marker->position() + watch.offset);
  uint64_t walk = agent->walkCount();
  float closest = std::numeric_limits<float>::max();
  float stuckFor = 0.0f;
  float standingFor = 0.0f;
  for (;;) {
    if (!agent || !marker) co_return;  // the walker or the place went away
    NavAgent& a = *agent;
    const glm::vec3 target = marker->position() + watch.offset;
    const float distance = glm::distance(a.transform().position(), target);
    const float reach = watch.reach >= 0.0f ? watch.reach : a.stoppingDistance;
    if (watch.arrived ? watch.arrived() : distance <= reach) break;
    const bool walking =
        a.walkCount() == walk && a.enabled() && !a.isStopped() && !(watch.held && watch.held());
    if (!walking) {
      // Time spent standing on purpose must not count as stuck, so the measurement starts afresh
      // from here once the walker moves again.
      closest = distance;
      stuckFor = standingFor = 0.0f;
    } else {
      const float dt = Time::deltaTime();
      // Progress counts in steps of kProgressStep: with closest at 5.0, a distance of 4.95 leaves
      // the stuck timer running and 4.85 resets it. Jitter on the spot therefore does not pass for
      // walking.
      if (distance < closest - kProgressStep) {
        closest = distance;
        stuckFor = 0.0f;
      } else if ((stuckFor += dt) >= kStuckSeconds) {
        Unstick(a, *marker, target);
        walk = a.walkCount();
        closest = distance;
        stuckFor = standingFor = 0.0f;
      }
      // Standing short of the point with no path: the crowd ended the walk
      // because someone stood on its end. That one may have moved on.
      if (a.pathPending() || a.hasPath()) {
        standingFor = 0.0f;
      } else if ((standingFor += dt) >= kAskAgainSeconds) {
        a.SetDestination(target);
        walk = a.walkCount();
        standingFor = 0.0f;
      }
    }
    co_await NextFrame{};
  }
  if (watch.onArrived) watch.onArrived();
}

}  // namespace engine
