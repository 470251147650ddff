/*
 * Turns the boxes of floors and obstacles into a walkable surface and walks agents over it with a
 * Detour crowd. A bake copies the boxes on the main loop, builds a mesh and query on a worker
 * thread or at once, and Install then swaps them in and rebuilds the crowd. Update drives the rest
 * in a fixed order: serve bakes, put unplaced agents on the surface, take in settings and outside
 * moves, step the crowd, then write positions back to the objects. The crowd points into the mesh,
 * so it is freed before the mesh. Agents keep their target and their wish to walk outside the
 * crowd, which lets a walk survive a rebuild.
 */
#include "engine/nav/NavMesh.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavBake.h"
#include "engine/nav/NavFloor.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSource.h"

namespace engine {

namespace {

// Limits the polygon list of a path as well as the corner arrays put on the stack (256 * 3
// floats). A route that needs more polygons is cut off, and CalculatePath then reports it as
// partial.
constexpr int kMaxPathPolys = 256;
constexpr int kQueryNodes = 4096;
// Room in the first crowd. A Detour crowd has a fixed size, so growing means building a new one
// with doubled capacity.
constexpr int kFirstCapacity = 32;
// Search boxes (half sizes): where an agent may stand off the surface and
// still be put on it, and how far a destination is looked for.
constexpr float kPlaceExtents[3] = {1.0f, 1.5f, 1.0f};
constexpr float kWarpExtents[3] = {2.0f, 2.0f, 2.0f};
// Tried first for destinations; kFarExtents is the fallback. A target 3 m beside the edge fails
// the 1 m search and is then found by the 5 m one.
constexpr float kNearExtents[3] = {1.0f, 2.0f, 1.0f};
constexpr float kFarExtents[3] = {5.0f, 5.0f, 5.0f};
// A move of the object up to this far keeps the agent's path.
constexpr float kKeepPathMove = 1.0f;
// Large frame times are split so that steering stays smooth.
constexpr float kMaxStep = 0.05f;
constexpr int kMaxSteps = 10;
// Near the end of its path, an agent that gains less than kProgress in
// kStallTime seconds while another agent is on that end is blocked.
constexpr float kProgress = 0.05f;
constexpr float kStallTime = 1.0f;

glm::vec3 V(const float* p) {
  return {p[0], p[1], p[2]};
}

// Rejects NaN and infinity before they reach Detour or a bake, where comparisons with NaN would
// quietly fail.
bool Finite(glm::vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// Agent settings as Detour may take them: finite and at least `least`.
float Setting(float value, float least) {
  // Infinity falls back to `least` just as NaN does, so an infinite speed means 0 and not a very
  // fast agent.
  return std::isfinite(value) ? std::max(value, least) : least;
}

// The three crowd states in which a target was asked for but no full path to it has been settled
// yet.
bool IsRequesting(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Where a walk ends: a little inside the stopping distance, so that a
// position check against it holds despite the surface's height steps; with
// (nearly) none, on the point itself.
float ArriveDistance(float stoppingDistance) {
  // A distance of 1.0 ends the walk at 0.95 and 0.1 ends it at 0.075. For 0 or a negative value
  // the floor of 0.02 applies, since an exact hit can't be expected from stepped movement.
  float inside = stoppingDistance - std::min(0.05f, 0.25f * stoppingDistance);
  return std::max(inside, 0.02f);
}
bool SnapsOnArrival(float stoppingDistance) {
  // True up to a stopping distance of about 0.027, because a quarter is taken off there: 0.75 *
  // 0.0267 = 0.02.
  return ArriveDistance(stoppingDistance) <= 0.02f;
}

// `size` is the full extent, so each corner lies half of it from the center. The matrix brings in
// rotation and scale, so the result need not be aligned to the world axes. Index 5 (binary 101)
// gives +x, -y, +z, the bit order Box asks for.
nav_detail::Box BoxOf(const Transform& t, glm::vec3 center, glm::vec3 size) {
  nav_detail::Box box;
  glm::mat4 m = t.localToWorldMatrix();
  for (int i = 0; i < 8; ++i) {
    glm::vec3 offset((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
    box.corners[i] = glm::vec3(m * glm::vec4(center + offset * size, 1.0f));
  }
  return box;
}

// Clears the wanted velocities along with the actual one; otherwise the agent would still carry a
// speed to accelerate towards.
void ZeroMotion(dtCrowdAgent& ag) {
  dtVset(ag.vel, 0, 0, 0);
  dtVset(ag.nvel, 0, 0, 0);
  dtVset(ag.dvel, 0, 0, 0);
  ag.desiredSpeed = 0;
}

}  // namespace

// Starts at the second corner, so an empty path or a single corner has length 0.
float NavPath::Length() const {
  float total = 0;
  for (size_t i = 1; i < corners.size(); ++i) total += glm::distance(corners[i - 1], corners[i]);
  return total;
}

// One bake: the boxes gathered on the main loop, and the surface made from
// them (on a worker, or at once for Bake).
struct NavMesh::BakeJob {
  std::string sceneName;
  std::vector<nav_detail::Box> floors, obstacles;
  NavBakeSettings settings;
  // Lets ServeBakes tell a bake started this frame from an older one, which it may have to wait
  // for.
  int startFrame = 0;
  bool dropped = false;  // a newer surface (or none) replaced it: main thread only
  // Written by whoever bakes, read after `done`.
  dtNavMesh* nav = nullptr;
  dtNavMeshQuery* query = nullptr;
  int polygons = 0;
  std::string error;
  // Set after Run has finished. Reading true here makes the fields above visible to the main loop
  // without a lock.
  std::atomic<bool> done{false};

  // Frees what Install did not take: the surface of a failed or dropped bake. After a successful
  // Install both pointers are null.
  ~BakeJob() {
    if (query) dtFreeNavMeshQuery(query);
    if (nav) dtFreeNavMesh(nav);
  }

  // Touches nothing but the job: safe on any thread.
  void Run() {
    nav_detail::BakeResult result = nav_detail::BakeBoxes(floors, obstacles, settings);
    if (!result.data) {
      error =
          fmt::format("Navigation: the walkable surface of '{}' was not baked: {}", sceneName, result.error);
      return;
    }
    nav = dtAllocNavMesh();
    query = dtAllocNavMeshQuery();
    if (!nav || !query || dtStatusFailed(nav->init(result.data, result.size, DT_TILE_FREE_DATA))) {
      if (!nav) dtFree(result.data);  // else the mesh frees the data once init took it
      error = fmt::format("Navigation: the walkable surface of '{}' could not be loaded", sceneName);
      return;
    }
    // On failure the mesh and query stay in the job for its destructor to free; the error text
    // alone makes Install refuse them.
    if (dtStatusFailed(query->init(nav, kQueryNodes))) {
      error = fmt::format("Navigation: the walkable surface of '{}' could not be searched", sceneName);
      return;
    }
    polygons = result.polygons;
  }
};

// State shared by the methods below. An agent is in the crowd exactly while its crowdIndex_ is 0
// or more, and `placed` counts those agents. Mesh, query and crowd belong to this struct; agents
// and sources are plain pointers that must be taken out of the lists before they die.
struct NavMesh::Impl {
  dtNavMesh* nav = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  dtQueryFilter filter;
  int capacity = kFirstCapacity;
  // Largest agent radius the crowd was set up for. A bigger agent needs a new crowd.
  float crowdRadius = 1.0f;
  int placed = 0;
  int polygons = 0;
  int bakes = 0;
  // Number of the latest gathering of boxes, also raised by Clear. A source stamped with this
  // number is part of the surface in use or being baked.
  int generation = 0;
  bool bakePending = false;
  // Counts updates; RemainingDistance uses it to measure a path at most once per update unless
  // something resets the stamp.
  int tick = 0;
  std::vector<NavAgent*> agents;
  std::vector<NavSource*> sources;  // enabled floors and obstacles
  std::shared_ptr<BakeJob> job;     // the bake under way, if any
  // At most one bake thread exists. It has to be joined before another is assigned here, since
  // overwriting or destroying a joinable std::thread ends the program.
  std::thread worker;
  int builtListener = 0, unloadingListener = 0, hook = 0;

  ~Impl() {
    FreeCrowd();
    FreeSurface();
  }

  // The indices refer to slots of this crowd, so they are reset with it. wantsPath_ and target_
  // are left alone, and AddToCrowd picks the walk up again from them.
  void FreeCrowd() {
    for (NavAgent* a : agents) a->crowdIndex_ = -1;
    placed = 0;
    if (crowd) dtFreeCrowd(crowd);
    crowd = nullptr;
  }
  void FreeSurface() {
    if (query) dtFreeNavMeshQuery(query);
    if (nav) dtFreeNavMesh(nav);
    query = nullptr;
    nav = nullptr;
    polygons = 0;
  }

  // Placement and path requests can fail again and again, so one warning is given until a
  // successful placement, destination or warp clears the flag.
  static void WarnOnce(NavAgent& a, const std::string& message) {
    if (a.warned_) return;
    a.warned_ = true;
    Log::Warning(message);
  }
  static std::string NameOf(const NavAgent& a) { return a.object().name; }

  // Translates the agent's public settings into Detour's. A stopped agent gets a top speed of 0
  // but keeps its target, so it can walk on later. The ranges grow with the radius: 0.5 m gives 6
  // m for neighbours and 15 m for path shortcuts.
  dtCrowdAgentParams ParamsOf(const NavAgent& a) const {
    dtCrowdAgentParams p{};
    p.radius = Setting(a.radius, 0.01f);
    p.height = Setting(a.height, 0.1f);
    p.maxAcceleration = Setting(a.acceleration, 0.0f);
    p.maxSpeed = a.isStopped_ ? 0.0f : Setting(a.speed, 0.0f);
    p.collisionQueryRange = p.radius * 12.0f;
    p.pathOptimizationRange = p.radius * 30.0f;
    // Separation only eases agents apart: strong enough to cancel a walk,
    // two agents meeting head on would stop about 2 m apart for good.
    p.separationWeight = 0.5f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    // An agent standing still (stopped, or arrived) is held in place after
    // every step and its desired speed is 0, so sampling velocities and
    // separation could only give it 0: it is spared both and stays an
    // obstacle for those walking around it.
    if (Drives(a)) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    return p;
  }
  // Number of values compared to spot a change. Both lists below must have the same values in the
  // same order, and applied_ must have room for them. Drives is among them because ParamsOf picks
  // the update flags from it, so starting or ending a walk has to send new parameters.
  static constexpr int kParams = 6;
  void RememberParams(NavAgent& a) {
    float now[kParams] = {
        a.speed, a.acceleration, a.radius, a.height, a.isStopped_ ? 1.0f : 0.0f, Drives(a) ? 1.0f : 0.0f};
    std::copy(now, now + kParams, a.applied_);
  }
  bool ParamsChanged(const NavAgent& a) const {
    float now[kParams] = {
        a.speed, a.acceleration, a.radius, a.height, a.isStopped_ ? 1.0f : 0.0f, Drives(a) ? 1.0f : 0.0f};
    return !std::equal(now, now + kParams, a.applied_);
  }

  // A new crowd with room for `cap` agents of up to `radius`; every
  // registered agent is put on it again where its object stands.
  // Each walking agent's velocity, to carry over into a new crowd: a re-bake
  // must not stop everyone in their tracks.
  using Velocities = std::vector<std::pair<NavAgent*, glm::vec3>>;
  Velocities WalkingVelocities() const {
    Velocities out;
    if (!crowd) return out;
    for (NavAgent* a : agents)
      if (a->crowdIndex_ >= 0 && a->wantsPath_) out.push_back({a, V(crowd->getAgent(a->crowdIndex_)->vel)});
    return out;
  }

  // The velocities live in the old crowd, so they are read as an argument here, before the other
  // overload frees it.
  void BuildCrowd(int cap, float radius) { BuildCrowd(cap, radius, WalkingVelocities()); }
  void BuildCrowd(int cap, float radius, const Velocities& carried) {
    // Capacity is doubled until the registered agents fit, and the radius is raised to the largest
    // among them, so one rebuild is enough. Starting at 32, 70 agents lead to 128. Without a mesh
    // the agents are simply left without a crowd.
    FreeCrowd();
    if (!nav) return;
    while (cap < static_cast<int>(agents.size())) cap *= 2;
    for (NavAgent* a : agents) radius = std::max(radius, Setting(a->radius, 0.01f));
    capacity = cap;
    crowdRadius = radius;
    crowd = dtAllocCrowd();
    if (!crowd || !crowd->init(capacity, crowdRadius, nav)) {
      Log::Error("Navigation: the crowd of {} agents could not be set up", capacity);
      if (crowd) dtFreeCrowd(crowd);
      crowd = nullptr;
      return;
    }
    // Changes slot 0, the one ParamsOf selects with obstacleAvoidanceType.
    dtObstacleAvoidanceParams avoid = *crowd->getObstacleAvoidanceParams(0);
    avoid.velBias = 0.5f;
    avoid.adaptiveDivs = 5;
    avoid.adaptiveRings = 2;
    avoid.adaptiveDepth = 2;
    // A short look-ahead: with a longer one, walls near the end of a path
    // (where the nearest reachable point lies) make agents crawl.
    avoid.horizTime = 0.5f;
    crowd->setObstacleAvoidanceParams(0, &avoid);
    // Calls AddToCrowd and not Place, which could start another rebuild from inside this one.
    // Velocities follow afterwards, because a newly added agent starts at rest and may have failed
    // to find the surface or its target.
    for (NavAgent* a : agents) AddToCrowd(*a);
    for (const auto& [a, vel] : carried)
      if (a->crowdIndex_ >= 0 && a->wantsPath_) {
        dtCrowdAgent* ag = crowd->getEditableAgent(a->crowdIndex_);
        dtVcopy(ag->vel, &vel.x);
        dtVcopy(ag->nvel, &vel.x);
      }
  }

  // When the crowd is full or too small in radius, the rebuild adds all registered agents, this
  // one included. It must therefore be in `agents` before this is called. With 32 of 32 slots
  // taken, the new crowd has 64.
  bool Place(NavAgent& a) {
    if (!crowd) return false;
    if (placed >= capacity || Setting(a.radius, 0.01f) > crowdRadius) {
      BuildCrowd(placed >= capacity ? capacity * 2 : capacity, crowdRadius);
      return a.crowdIndex_ >= 0;
    }
    return AddToCrowd(a);
  }

  bool AddToCrowd(NavAgent& a) {
    glm::vec3 pos = a.transform().position();
    // Noted before the attempt, so after a failure Update tries again only once the object's
    // transform has changed, not every frame.
    a.placeTried_ = true;
    a.placeTriedVersion_ = a.transform().version();
    glm::vec3 nearest;
    dtPolyRef ref = NearestPoly(pos, kPlaceExtents, nearest);
    if (!ref) {
      WarnOnce(a,
               fmt::format("NavAgent '{}' is not on the walkable surface; it stays where it is", NameOf(a)));
      return false;
    }
    dtCrowdAgentParams params = ParamsOf(a);
    int idx = crowd->addAgent(&nearest.x, &params);
    if (idx < 0) return false;
    a.crowdIndex_ = idx;
    // Stores the object's own position, not the snapped one. Otherwise the gap between the two
    // would look like an outside move to SyncIn.
    a.synced_ = pos;
    a.warned_ = false;
    RememberParams(a);
    ++placed;
    // The agent may have asked for a destination before it was placed, or walked in an earlier
    // crowd; that walk is requested now.
    if (a.wantsPath_ && !RequestTarget(a)) a.hasDestination_ = false;
    return true;
  }

  // Leaves wantsPath_ and the target as they are, so an agent that gets back onto the surface
  // walks on.
  void Unplace(NavAgent& a) {
    if (a.crowdIndex_ < 0) return;
    if (crowd) crowd->removeAgent(a.crowdIndex_);
    a.crowdIndex_ = -1;
    --placed;
  }

  // Extents are half sizes of the search box. Returns 0 without a surface, for a position that is
  // not finite or when nothing is found, and `out` is then left unchanged.
  dtPolyRef NearestPoly(glm::vec3 p, const float* extents, glm::vec3& out) const {
    dtPolyRef ref = 0;
    float nearest[3];
    if (!query || !Finite(p)) return 0;
    query->findNearestPoly(&p.x, extents, &filter, &ref, nearest);
    if (ref) out = V(nearest);
    return ref;
  }

  // The agent must be in the crowd. The raw target_ is looked up anew on every call, so after a
  // re-bake the destination is fitted to the new surface.
  bool RequestTarget(NavAgent& a) {
    glm::vec3 point;
    dtPolyRef ref = NearestPoly(a.target_, kNearExtents, point);
    if (!ref) ref = NearestPoly(a.target_, kFarExtents, point);
    if (!ref) {
      a.wantsPath_ = false;
      WarnOnce(a,
               fmt::format("NavAgent '{}': destination ({:.2f}, {:.2f}, {:.2f}) is nowhere near the walkable "
                           "surface; it stays where it is",
                           NameOf(a), a.target_.x, a.target_.y, a.target_.z));
      return false;
    }
    a.destination_ = point;
    a.pathEnd_ = point;
    a.partial_ = false;
    // Starts the arrival bookkeeping afresh: -1 matches no tick, so the cached distance is void,
    // and INFINITY lets the first measured distance count as progress.
    a.remainingAt_ = -1;
    a.bestRemaining_ = INFINITY;
    a.stalledFor_ = 0;
    crowd->requestMoveTarget(a.crowdIndex_, ref, &point.x);
    return true;
  }

  // Puts the crowd agent on `pos` at once, forgetting its corridor.
  void Teleport(NavAgent& a, dtPolyRef ref, glm::vec3 pos) {
    // Resets by hand what belongs to the old place: corridor, walls, neighbours and corners. The
    // move target goes too, so a caller that wants the walk to continue must request it again.
    dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex_);
    ag->corridor.reset(ref, &pos.x);
    ag->boundary.reset();
    ag->partial = false;
    ag->topologyOptTime = 0;
    ag->targetReplanTime = 0;
    ag->nneis = 0;
    ag->ncorners = 0;
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    dtVcopy(ag->npos, &pos.x);
    ZeroMotion(*ag);
    crowd->resetMoveTarget(a.crowdIndex_);
  }

  // The object was moved by someone else: follow it.
  void SyncIn(NavAgent& a) {
    glm::vec3 pos = a.transform().position();
    if (glm::distance(pos, a.synced_) <= 1e-4f) return;
    dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex_);
    // A push of 0.8 m slides the agent along the surface and keeps its corridor. A jump of 3 m
    // looks up a new polygon and plans the path again.
    if (glm::distance(pos, V(ag->npos)) <= kKeepPathMove) {
      ag->corridor.movePosition(&pos.x, query, &filter);
      dtVcopy(ag->npos, ag->corridor.getPos());
    } else {
      glm::vec3 point;
      dtPolyRef ref = NearestPoly(pos, kPlaceExtents, point);
      if (!ref) {
        Unplace(a);
        a.placeTried_ = true;
        a.placeTriedVersion_ = a.transform().version();
        WarnOnce(a, fmt::format("NavAgent '{}' was moved off the walkable surface; it stays where it is",
                                NameOf(a)));
        return;
      }
      Teleport(a, ref, point);
      if (a.wantsPath_ && !RequestTarget(a)) a.hasDestination_ = false;
    }
    // Records where the object is, even if the agent ended up slightly elsewhere on the surface,
    // so the same move is not handled twice.
    a.synced_ = pos;
    a.remainingAt_ = -1;
  }

  // `reachedEnd` is false when the agent gives up behind another one; it is then not pulled onto
  // the occupied point. hasDestination_ stays set, so the remaining distance and the partial flag
  // can still be asked for after the walk.
  void Arrive(NavAgent& a, bool reachedEnd) {
    dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex_);
    glm::vec3 end = V(ag->corridor.getTarget());
    if (reachedEnd && SnapsOnArrival(a.stoppingDistance)) {
      ag->corridor.movePosition(&end.x, query, &filter);
      dtVcopy(ag->npos, ag->corridor.getPos());
    }
    a.partial_ = ag->partial;
    a.pathEnd_ = end;
    a.wantsPath_ = false;
    crowd->resetMoveTarget(a.crowdIndex_);
    ZeroMotion(*ag);
  }

  // Distance still to walk along the agent's corridor.
  float AlongCorridor(const NavAgent& a) const {
    // Measures through all corners of the corridor, while the crowd agent itself knows just the
    // next few. If no straight path comes out, the direct distance to the corridor's end stands
    // in.
    const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex_);
    float verts[kMaxPathPolys * 3];
    int count = 0;
    dtStatus status =
        query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(),
                                ag->corridor.getPathCount(), verts, nullptr, nullptr, &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count == 0) return glm::distance(V(ag->npos), V(ag->corridor.getTarget()));
    float total = glm::distance(V(ag->npos), V(verts));
    for (int i = 1; i < count; ++i) total += glm::distance(V(verts + (i - 1) * 3), V(verts + i * 3));
    return total;
  }

  // After a crowd step: agents near the end of their path arrive.
  void CheckArrival(NavAgent& a, float step) {
    const dtCrowdAgent* ag = crowd->getAgent(a.crowdIndex_);
    // Clearing wantsPath_ turns the agent into a standing one, so the following steps hold it in
    // place.
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
      a.wantsPath_ = false;
      crowd->resetMoveTarget(a.crowdIndex_);
      WarnOnce(
          a, fmt::format("NavAgent '{}' found no path to its destination; it stays where it is", NameOf(a)));
      return;
    }
    // While a path is still being planned (or planned again) its end may be
    // a stop on the way; only a settled path can be arrived at.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return;
    a.partial_ = ag->partial;
    // The crowd lists only a few corners ahead. Unless the last of them is flagged as the end, the
    // distance summed below would stop short and could look like an arrival. An empty list is
    // measured straight to the corridor's target.
    bool endInSight = ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (!endInSight) return;
    float remaining = glm::distance(V(ag->npos), V(ag->corridor.getTarget()));
    if (ag->ncorners > 0) {
      remaining = glm::distance(V(ag->npos), V(ag->cornerVerts));
      for (int i = 1; i < ag->ncorners; ++i)
        remaining += glm::distance(V(ag->cornerVerts + (i - 1) * 3), V(ag->cornerVerts + i * 3));
    }
    if (remaining <= ArriveDistance(a.stoppingDistance)) {
      Arrive(a, true);
      return;
    }
    // Another agent is on the end (standing there, or heading there too and
    // nearer): the walk ends as close as it gets rather than going on for ever.
    if (remaining > a.stoppingDistance + 4 * a.radius) return;
    // Progress is measured from the best distance so far, not from the last step. With a best of
    // 1.00 m, 0.97 m still counts as stalled and 0.94 m restarts the clock, so slow but steady
    // walking is not mistaken for a block. The end is checked for other agents only after the time
    // has run out.
    if (remaining < a.bestRemaining_ - kProgress) {
      a.bestRemaining_ = remaining;
      a.stalledFor_ = 0;
    } else if ((a.stalledFor_ += step) > kStallTime && EndTaken(a, V(ag->corridor.getTarget()))) {
      Arrive(a, false);
    }
  }

  // Another agent stands on `end`, or is heading there too and is closer.
  bool EndTaken(const NavAgent& a, glm::vec3 end) const {
    auto flat = [](glm::vec3 p, glm::vec3 q) {
      return glm::distance(glm::vec2(p.x, p.z), glm::vec2(q.x, q.z));
    };
    glm::vec3 mine = V(crowd->getAgent(a.crowdIndex_)->npos);
    for (const NavAgent* other : agents) {
      if (other == &a || other->crowdIndex_ < 0) continue;
      glm::vec3 p = V(crowd->getAgent(other->crowdIndex_)->npos);
      float room = a.radius + other->radius + 0.05f;
      if (flat(p, end) >= room || std::abs(p.y - end.y) >= a.height) continue;
      if (!Drives(*other)) return true;
      if (flat(other->destination_, end) < room && flat(p, end) < flat(mine, end)) return true;
    }
    return false;
  }

  // Decides whether the crowd moves the agent or Hold keeps it, and whether its object is written
  // to. A stopped agent does not drive even though it still has a path.
  static bool Drives(const NavAgent& a) { return a.wantsPath_ && !a.isStopped_; }

  // Standing agents stay where they stand; others steer around them.
  void Hold(NavAgent& a, glm::vec3 held) {
    // Crowd steps push overlapping agents apart, standing ones too. This moves the agent back and
    // clears the speed it picked up.
    dtCrowdAgent* ag = crowd->getEditableAgent(a.crowdIndex_);
    if (glm::distance(V(ag->npos), held) > 1e-5f) {
      ag->corridor.movePosition(&held.x, query, &filter);
      dtVcopy(ag->npos, ag->corridor.getPos());
    }
    ZeroMotion(*ag);
  }

  // Turns the object about the y axis towards its velocity, by at most angularSpeed * dt degrees.
  // Forward is -z, hence the minus signs. Below 0.1 m/s the direction is too unsteady to follow
  // and the heading is kept.
  void Face(NavAgent& a, glm::vec3 velocity, float dt) {
    glm::vec2 v(velocity.x, velocity.z);
    if (glm::length(v) < 0.1f) return;
    Transform& t = a.transform();
    glm::vec3 f = t.forward();
    float have = glm::degrees(std::atan2(-f.x, -f.z));
    float want = glm::degrees(std::atan2(-v.x, -v.y));
    // Takes the shorter way round: from 170 to -170 degrees the plain difference is -340, which
    // becomes +20.
    float delta = std::remainder(want - have, 360.0f);
    float step = Setting(a.angularSpeed, 0.0f) * dt;
    float yaw = have + std::clamp(delta, -step, step);
    t.SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
  }
};

// With a fixed time step a bake is swapped in on the following frame, waiting for the worker if
// need be, so the frame of the change does not depend on thread speed. Otherwise it comes in when
// it is ready.
NavMesh::NavMesh(Runtime& runtime)
    : bakeSwap(runtime.settings().fixedDeltaTime > 0 ? BakeSwap::NextFrame : BakeSwap::WhenReady),
      runtime_(runtime),
      impl_(std::make_unique<Impl>()) {
  impl_->builtListener = runtime.sceneBuilt.AddListener([this](Scene& scene) {
    if (!scene.FindObjectsOfType<NavFloor>().empty()) Bake(scene);
  });
  impl_->unloadingListener = runtime.sceneUnloading.AddListener([this](Scene&) { Clear(); });
  impl_->hook = runtime.AddStageHook(Stage::Agents, [this] { Update(runtime_.deltaTime); });
}

NavMesh::~NavMesh() {
  // The worker is joined first, as destroying a running std::thread would end the program.
  // Listeners and hook go next because they capture `this`. Agents and sources may outlive the
  // service, so their links to it are cut.
  if (impl_->worker.joinable()) impl_->worker.join();
  runtime_.sceneBuilt.RemoveListener(impl_->builtListener);
  runtime_.sceneUnloading.RemoveListener(impl_->unloadingListener);
  runtime_.RemoveStageHook(impl_->hook);
  for (NavAgent* a : impl_->agents) {
    a->mesh_ = nullptr;
    a->crowdIndex_ = -1;
  }
  for (NavSource* source : impl_->sources) source->bakedGeneration_ = -1;
}

// Bakes at once on the calling thread. A worker bake under way can't be stopped; it is marked as
// dropped and thrown away when it finishes. If this bake fails, the surface in use stays.
bool NavMesh::Bake(Scene& scene) {
  Impl& m = *impl_;
  m.bakePending = false;
  if (m.job) m.job->dropped = true;
  BakeJob job;
  Gather(scene, job);
  job.Run();
  return Install(job);
}

void NavMesh::Gather(Scene& scene, BakeJob& job) {
  Impl& m = *impl_;
  // Raised before the sources are stamped, so floors and obstacles not gathered this time no
  // longer count as part of the surface.
  ++m.generation;
  job.sceneName = scene.name();
  job.settings = settings;
  job.startFrame = runtime_.frameCount;
  auto take = [&](NavSource& source, std::vector<nav_detail::Box>& into, const char* kind) {
    // Stamped before the check for finite corners, so a source that is left out does not keep
    // asking for a bake.
    source.bakedGeneration_ = m.generation;
    source.bakedVersion_ = source.seenVersion_ = source.transform().version();
    source.bakedMatrix_ = source.transform().localToWorldMatrix();
    source.bakedCenter_ = source.center;
    source.bakedSize_ = source.seenSize_ = source.size;
    source.seenCenter_ = source.center;
    nav_detail::Box box = BoxOf(source.transform(), source.center, source.size);
    for (glm::vec3 c : box.corners)
      if (!Finite(c)) {
        Log::Warning("Navigation: {} '{}' has a position or size that is not a number; left out", kind,
                     source.object().name);
        return;
      }
    into.push_back(box);
  };
  for (NavFloor* f : scene.FindObjectsOfType<NavFloor>()) take(*f, job.floors, "NavFloor");
  for (NavObstacle* o : scene.FindObjectsOfType<NavObstacle>()) take(*o, job.obstacles, "NavObstacle");
}

bool NavMesh::Install(BakeJob& job) {
  Impl& m = *impl_;
  if (!job.error.empty()) {
    Log::Error(job.error);
    return false;
  }
  // Order matters: velocities are read from the old crowd, the crowd is freed before the mesh it
  // points into, and the new crowd is built once the new mesh is in place. A failed job has
  // returned by now, with the old surface untouched.
  Impl::Velocities walking = m.WalkingVelocities();
  m.FreeCrowd();
  m.FreeSurface();
  m.nav = std::exchange(job.nav, nullptr);
  m.query = std::exchange(job.query, nullptr);
  m.polygons = job.polygons;
  ++m.bakes;
  m.BuildCrowd(m.capacity, m.crowdRadius, walking);
  Log::Info("Navigation: baked '{}' ({} floors, {} obstacles, {} polygons)", job.sceneName, job.floors.size(),
            job.obstacles.size(), job.polygons);
  return true;
}

// Must not be called while a job exists. The pending flag is cleared before the boxes are
// gathered, so a request made during the bake leads to another one afterwards.
void NavMesh::StartBake(Scene& scene) {
  Impl& m = *impl_;
  m.bakePending = false;
  auto job = std::make_shared<BakeJob>();
  Gather(scene, *job);
  m.job = job;
  try {
    // The thread holds its own reference to the job and works on copied boxes, so it touches
    // neither the scene nor this service.
    m.worker = std::thread([job] {
      job->Run();
      job->done = true;
    });
  } catch (const std::system_error& e) {
    // No thread to be had: bake here rather than not at all.
    Log::Warning("Navigation: baking on the main loop ({})", e.what());
    job->Run();
    job->done = true;
  }
}

void NavMesh::SwapInFinishedBake(bool wait) {
  Impl& m = *impl_;
  if (!m.job || (!wait && !m.job->done)) return;
  // Returns at once if `done` is set, and blocks if the caller chose to wait. The worker may
  // already be joined by WaitForBake, or never have started.
  if (m.worker.joinable()) m.worker.join();
  std::shared_ptr<BakeJob> job = std::move(m.job);
  if (!job->dropped) Install(*job);
}

// Asks for a new bake once a moved or resized source has rested for settleSeconds. Each further
// change restarts that time, so a door that swings for two seconds causes one bake after it stops,
// not one per frame.
void NavMesh::NoticeMovedSources() {
  Impl& m = *impl_;
  const double now = runtime_.unscaledTime;
  for (NavSource* s : m.sources) {
    // Only what the surface (in use or being baked) was made from: enabling
    // the others asks on its own.
    if (s->bakedGeneration_ != m.generation) continue;
    const uint64_t v = s->transform().version();
    const bool sameBox = s->center == s->bakedCenter_ && s->size == s->bakedSize_;
    if (v == s->bakedVersion_ && sameBox) continue;
    if (v != s->seenVersion_ || s->center != s->seenCenter_ || s->size != s->seenSize_) {
      s->seenVersion_ = v;
      s->seenCenter_ = s->center;
      s->seenSize_ = s->size;
      s->stillSince_ = now;
      continue;
    }
    // The small allowance keeps rounding in the summed frame times from costing an extra frame.
    if (now - s->stillSince_ + 1e-6 < settleSeconds) continue;
    if (sameBox && s->transform().localToWorldMatrix() == s->bakedMatrix_) {
      s->bakedVersion_ = v;  // touched, not moved
      continue;
    }
    m.bakePending = true;
  }
}

// A finished bake is taken in before a new one is started, so both can happen in one frame. Under
// NextFrame, a bake begun in frame 10 is waited for in frame 11.
void NavMesh::ServeBakes() {
  Impl& m = *impl_;
  if (m.job) SwapInFinishedBake(bakeSwap == BakeSwap::NextFrame && m.job->startFrame < runtime_.frameCount);
  NoticeMovedSources();
  if (m.bakePending && !m.job) StartBake(runtime_.scene());
}

// Only sets a flag, so several requests before the next update end in a single bake.
void NavMesh::RequestBake() {
  impl_->bakePending = true;
}
// Stays true after the worker has finished, until the surface is swapped in; isBaking already
// turns false when the worker is done.
bool NavMesh::isBakePending() const {
  return impl_->bakePending || impl_->job;
}
bool NavMesh::isBaking() const {
  return impl_->job && !impl_->job->done;
}
// Waits for the worker but does not install its surface; a later update does that.
void NavMesh::WaitForBake() {
  if (impl_->job && impl_->worker.joinable()) impl_->worker.join();
}

void NavMesh::Clear() {
  impl_->FreeCrowd();
  impl_->FreeSurface();
  impl_->bakePending = false;
  if (impl_->job) impl_->job->dropped = true;
  // No source carries the new number, so enabling one afterwards asks for a bake. Agents are
  // marked as untried to get another chance on the next surface.
  ++impl_->generation;
  for (NavAgent* a : impl_->agents) a->placeTried_ = false;
}

bool NavMesh::isBaked() const {
  return impl_->nav != nullptr;
}
int NavMesh::polygonCount() const {
  return impl_->polygons;
}
int NavMesh::bakeCount() const {
  return impl_->bakes;
}
int NavMesh::agentCount() const {
  return static_cast<int>(impl_->agents.size());
}
void NavMesh::SourceEnabled(NavSource& source) {
  auto& list = impl_->sources;
  if (std::find(list.begin(), list.end(), &source) == list.end()) list.push_back(&source);
  SourceChanged(source.bakedGeneration_, true);
}

void NavMesh::SourceDisabled(NavSource& source) {
  auto& list = impl_->sources;
  list.erase(std::remove(list.begin(), list.end(), &source), list.end());
  SourceChanged(source.bakedGeneration_, false);
}

// A bake is needed when being active and being in the surface disagree. With generation 4 in use,
// enabling a source stamped 4 asks for nothing, while disabling it, or enabling one stamped 3,
// does.
void NavMesh::SourceChanged(int bakedGeneration, bool nowActive) {
  bool inSurface = bakedGeneration == impl_->generation;
  if (nowActive != inSurface) impl_->bakePending = true;
}

std::optional<glm::vec3> NavMesh::SamplePosition(glm::vec3 point, float maxDistance) const {
  // Written as !(maxDistance >= 0) so that NaN is refused together with negative values.
  if (!impl_->query || !Finite(point) || !(maxDistance >= 0) || !std::isfinite(maxDistance))
    return std::nullopt;
  float extents[3] = {maxDistance, maxDistance, maxDistance};
  glm::vec3 out;
  // The search volume is a box, so its corners reach farther than asked: for 1 m up to about 1.73
  // m. The distance check cuts that back to a sphere.
  if (!impl_->NearestPoly(point, extents, out) || glm::distance(out, point) > maxDistance)
    return std::nullopt;
  return out;
}

// Plans directly with the query and leaves the crowd alone. The start must be close to the
// surface, while the end may also be found by the wider search. Failures return a path without
// corners.
NavPath NavMesh::CalculatePath(glm::vec3 from, glm::vec3 to) const {
  NavPath path;
  const Impl& m = *impl_;
  if (!Finite(from) || !Finite(to)) return path;
  glm::vec3 start, end;
  dtPolyRef startRef = m.NearestPoly(from, kNearExtents, start);
  dtPolyRef endRef = m.NearestPoly(to, kNearExtents, end);
  if (!endRef) endRef = m.NearestPoly(to, kFarExtents, end);
  if (!startRef || !endRef) return path;
  dtPolyRef polys[kMaxPathPolys];
  int count = 0;
  dtStatus status =
      m.query->findPath(startRef, endRef, &start.x, &end.x, &m.filter, polys, &count, kMaxPathPolys);
  if (dtStatusFailed(status) || count == 0) return path;
  // If the end can't be reached, Detour returns the way to the polygon it found nearest to it. The
  // end point is then moved onto that last polygon, so the corners stop where walking does.
  bool partial = polys[count - 1] != endRef || dtStatusDetail(status, DT_PARTIAL_RESULT);
  if (partial) m.query->closestPointOnPoly(polys[count - 1], &end.x, &end.x, nullptr);
  float verts[kMaxPathPolys * 3];
  int n = 0;
  if (dtStatusFailed(m.query->findStraightPath(&start.x, &end.x, polys, count, verts, nullptr, nullptr, &n,
                                               kMaxPathPolys)))
    return path;
  for (int i = 0; i < n; ++i) path.corners.push_back(V(verts + i * 3));
  path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return path;
}

void NavMesh::Update(float dt) {
  Impl& m = *impl_;
  ServeBakes();
  ++m.tick;
  std::vector<NavAgent*> agents = m.agents;
  for (NavAgent* a : agents) {
    // An agent off the surface is tried again if it has not been tried yet or its object has moved
    // since. The warning below waits while a bake may still bring a surface.
    if (a->crowdIndex_ < 0) {
      if (m.crowd && (!a->placeTried_ || a->transform().version() != a->placeTriedVersion_)) m.Place(*a);
      if (a->crowdIndex_ < 0) {
        if (!m.crowd && !m.bakePending && !m.job)
          Impl::WarnOnce(*a,
                         fmt::format("NavAgent '{}' has no walkable surface to walk on; it stays where it is",
                                     Impl::NameOf(*a)));
        continue;
      }
    }
    // The radius can be raised at run time. The rebuild may fail to place this agent again, so its
    // index is checked once more.
    if (Setting(a->radius, 0.01f) > m.crowdRadius) m.BuildCrowd(m.capacity, m.crowdRadius);
    if (a->crowdIndex_ < 0) continue;
    if (m.ParamsChanged(*a)) {
      dtCrowdAgentParams params = m.ParamsOf(*a);
      m.crowd->updateAgentParameters(a->crowdIndex_, &params);
      m.RememberParams(*a);
    }
    m.SyncIn(*a);
  }
  // With no time passing, settings and outside moves have still been taken in; only the walking is
  // skipped.
  if (!m.crowd || dt <= 0) return;

  // Taken before the first step: `drove` tells whether the object is written to at the end, and
  // `held` is where a standing agent is put back.
  struct Entry {
    NavAgent* agent;
    bool drove;
    glm::vec3 held;
  };
  std::vector<Entry> entries;
  entries.reserve(agents.size());
  for (NavAgent* a : agents)
    if (a->crowdIndex_ >= 0)
      entries.push_back({a, Impl::Drives(*a), V(m.crowd->getAgent(a->crowdIndex_)->npos)});

  // A frame of 0.12 s becomes 3 steps of 0.04 s. Beyond 0.5 s the count stays at 10 and the steps
  // get longer, so 1 s is walked in steps of 0.1 s.
  int steps = std::clamp(static_cast<int>(std::ceil(dt / kMaxStep)), 1, kMaxSteps);
  float h = dt / static_cast<float>(steps);
  for (int s = 0; s < steps; ++s) {
    m.crowd->update(h, nullptr);
    for (Entry& e : entries) {
      NavAgent& a = *e.agent;
      if (Impl::Drives(a)) {
        m.CheckArrival(a, h);
        // Arrived (or gave up) in this step: it stands here from now on.
        if (!Impl::Drives(a)) e.held = V(m.crowd->getAgent(a.crowdIndex_)->npos);
      } else {
        m.Hold(a, e.held);
      }
    }
  }

  for (Entry& e : entries) {
    NavAgent& a = *e.agent;
    a.remainingAt_ = -1;
    // Objects of agents that stood from the start are not written to, so they are not shifted onto
    // the surface. One that arrived during this frame still gets its last position.
    if (!e.drove) continue;
    const dtCrowdAgent* ag = m.crowd->getAgent(a.crowdIndex_);
    glm::vec3 pos = V(ag->npos);
    a.transform().SetPosition(pos);
    m.Face(a, V(ag->vel), dt);
    a.synced_ = pos;
  }
}

// ---- agents ----

void NavMesh::Register(NavAgent& a) {
  // Goes into the list before Place, because a rebuild started there adds only listed agents.
  impl_->agents.push_back(&a);
  a.mesh_ = this;
  a.placeTried_ = false;
  a.crowdIndex_ = -1;
  impl_->Place(a);
}

void NavMesh::Unregister(NavAgent& a) {
  impl_->Unplace(a);
  auto& list = impl_->agents;
  list.erase(std::remove(list.begin(), list.end(), &a), list.end());
  a.mesh_ = nullptr;
  a.wantsPath_ = false;
  a.hasDestination_ = false;
  a.partial_ = false;
}

// Returns true if the destination was accepted, not if it can be reached; the path is planned in
// later crowd steps. A target too far from the surface also ends the walk under way.
bool NavMesh::SetDestination(NavAgent& a, glm::vec3 target) {
  Impl& m = *impl_;
  if (!Finite(target)) {
    Log::Warning("NavAgent '{}': destination is not a number; ignored", Impl::NameOf(a));
    return false;
  }
  a.target_ = target;
  if (a.crowdIndex_ >= 0) {
    a.hasDestination_ = true;
    a.wantsPath_ = true;
    if (!m.RequestTarget(a)) {
      ResetPath(a);
      return false;
    }
    a.warned_ = false;
    return true;
  }
  // Put on the surface later this frame: a bake is due, or the agent is new.
  if (m.bakePending || m.job || (m.crowd && !a.placeTried_)) {
    a.hasDestination_ = true;
    a.wantsPath_ = true;
    // Holds the raw target for now, so RemainingDistance has something to measure. RequestTarget
    // replaces it with the point on the surface once the agent is placed.
    a.destination_ = target;
    return true;
  }
  Impl::WarnOnce(
      a, m.crowd ? fmt::format("NavAgent '{}' is not on the walkable surface; it stays where it is",
                               Impl::NameOf(a))
                 : fmt::format("NavAgent '{}' has no walkable surface to walk on; it stays where it is",
                               Impl::NameOf(a)));
  return false;
}

// Works for unplaced agents too: clearing the flags keeps a later placement from starting the old
// walk.
void NavMesh::ResetPath(NavAgent& a) {
  a.wantsPath_ = false;
  a.hasDestination_ = false;
  a.partial_ = false;
  if (a.crowdIndex_ < 0 || !impl_->crowd) return;
  impl_->crowd->resetMoveTarget(a.crowdIndex_);
  ZeroMotion(*impl_->crowd->getEditableAgent(a.crowdIndex_));
}

bool NavMesh::Warp(NavAgent& a, glm::vec3 position) {
  Impl& m = *impl_;
  if (!Finite(position)) {
    Log::Warning("NavAgent '{}': warp position is not a number; ignored", Impl::NameOf(a));
    return false;
  }
  // With a bake on its way, the object is moved unchecked and the agent is put on the new surface
  // from there. With none due the warp is refused.
  if (!m.crowd) {
    if (m.bakePending || m.job) {
      ResetPath(a);
      a.transform().SetPosition(position);
      return true;
    }
    Impl::WarnOnce(a, fmt::format("NavAgent '{}' has no walkable surface to warp onto", Impl::NameOf(a)));
    return false;
  }
  glm::vec3 point;
  dtPolyRef ref = m.NearestPoly(position, kWarpExtents, point);
  if (!ref) {
    Impl::WarnOnce(
        a, fmt::format("NavAgent '{}' cannot warp to ({:.2f}, {:.2f}, {:.2f}): no walkable point near",
                       Impl::NameOf(a), position.x, position.y, position.z));
    return false;
  }
  // The old walk is dropped first. The object is then moved before Place, which reads its
  // position, and synced_ keeps SyncIn from treating the warp as an outside move.
  ResetPath(a);
  a.transform().SetPosition(point);
  if (a.crowdIndex_ >= 0) {
    m.Teleport(a, ref, point);
    a.synced_ = point;
  } else {
    m.Place(a);
  }
  a.warned_ = false;
  return true;
}

glm::vec3 NavMesh::Velocity(const NavAgent& a) const {
  if (a.crowdIndex_ < 0 || !impl_->crowd) return glm::vec3(0.0f);
  return V(impl_->crowd->getAgent(a.crowdIndex_)->vel);
}

bool NavMesh::PathPending(const NavAgent& a) const {
  const Impl& m = *impl_;
  if (!a.wantsPath_) return false;
  if (a.crowdIndex_ < 0) return m.bakePending || m.job || (m.crowd && !a.placeTried_);
  const dtCrowdAgent* ag = m.crowd->getAgent(a.crowdIndex_);
  // While the crowd plans again for a known target the agent keeps walking, so targetReplan counts
  // as having a path and not as waiting for one.
  return IsRequesting(ag->targetState) && !ag->targetReplan;
}

bool NavMesh::HasPath(const NavAgent& a) const {
  if (!a.wantsPath_ || a.crowdIndex_ < 0 || PathPending(a)) return false;
  const dtCrowdAgent* ag = impl_->crowd->getAgent(a.crowdIndex_);
  return ag->targetState == DT_CROWDAGENT_TARGET_VALID || ag->targetReplan;
}

bool NavMesh::IsPathPartial(const NavAgent& a) const {
  return a.hasDestination_ && a.partial_;
}

// Without a destination it is 0. While waiting for placement or a path it is the straight line to
// the destination, and after the walk it is what was left to the path's end. During a walk the
// corridor is measured, with the result kept for the current tick since that takes a path search.
float NavMesh::RemainingDistance(const NavAgent& a) const {
  const Impl& m = *impl_;
  if (!a.hasDestination_) return 0.0f;
  if (a.crowdIndex_ < 0 || PathPending(a)) return glm::distance(a.transform().position(), a.destination_);
  const dtCrowdAgent* ag = m.crowd->getAgent(a.crowdIndex_);
  if (!HasPath(a)) return glm::distance(V(ag->npos), a.pathEnd_);
  if (a.remainingAt_ != m.tick) {
    a.remaining_ = m.AlongCorridor(a);
    a.remainingAt_ = m.tick;
  }
  return a.remaining_;
}

}  // namespace engine
