#pragma once
// The walkable surface of the current scene and the crowd of agents on it.
//
// How to use:
//   - Scene builders put a NavFloor (box; its top face is walked on) on every
//     floor and a NavObstacle (box) on everything agents must go around.
//   - When a scene has been built the runtime announces it and this service
//     bakes the active floors minus the active obstacles, before any OnCreate
//     or OnStart of that scene runs. A scene without floors is not baked.
//   - Changes at run time re-bake the whole surface (no carving): a NavFloor
//     or NavObstacle enabled, disabled or destroyed after the bake, or moved,
//     turned or scaled and then left still for settleSeconds, asks for a
//     re-bake; so does RequestBake(). Requests are served once however many
//     came in.
//   - A re-bake does not stall the frame. At an Agents stage with a request
//     the boxes are gathered (on the main loop: they are scene state) and
//     handed to a worker thread that bakes them; agents walk on the old
//     surface meanwhile. The new surface is swapped in at an Agents stage,
//     before the agents step: the first one after the worker finished
//     (BakeSwap::WhenReady, real-time play) or always the next frame's,
//     waiting for the worker if it is not done (BakeSwap::NextFrame: the
//     fixed-clock worlds of tests and scripts, so a run is the same every
//     time). A request made while a bake runs is kept and served by the
//     next bake, started at the swap. After a swap agents keep walking to
//     their destinations. The worker hands its result to the Agents stage,
//     not the main-thread queue, because the crowd may change only between
//     its steps.
//   - Bake(scene) bakes at once on the main loop (the load uses it); a bake
//     still running then is dropped.
//   - Characters carry a NavAgent (see NavAgent.h); the service moves them at
//     the Agents stage of every frame and writes their transforms.
//   - Queries: SamplePosition (nearest walkable point) and CalculatePath.
// A scene without floors has no surface: queries fail and agents stay put,
// each saying so once in the log.
// Threads: main thread only, like the scene it serves.
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Runtime;
class Scene;
class NavAgent;
class NavSource;

struct NavBakeSettings {
  // 0.1 m cells leave a 1 m aisle walkable for a 0.3 m agent.
  float cellSize = 0.1f;
  // Fine heights keep an agent's feet within 2 cm of the floor's top.
  float cellHeight = 0.02f;
  float agentRadius = 0.3f;
  float agentHeight = 1.8f;
  float maxClimb = 0.4f;
  float maxSlopeDegrees = 45.0f;
};

enum class BakeSwap { WhenReady, NextFrame };

enum class NavPathStatus { Complete, Partial, Invalid };

struct NavPath {
  // Partial: the destination cannot be reached; the corners end at the
  // nearest reachable point.
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<glm::vec3> corners;  // start and end included
  float Length() const;
};

class NavMesh {
 public:
  explicit NavMesh(Runtime& runtime);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // Used by the next bake.
  NavBakeSettings settings;
  // How long a moved floor or obstacle must hold still before it asks for a
  // bake (real time, so a paused game still re-bakes).
  float settleSeconds = 0.25f;
  // NextFrame under a fixed frame time, WhenReady otherwise.
  BakeSwap bakeSwap;

  // Rebuilds the surface from the scene's active NavFloor and NavObstacle
  // components at once. False, with the reason logged, when nothing is
  // walkable; the previous surface then stays.
  bool Bake(Scene& scene);
  // Re-bakes the current scene: gathered at the next Agents stage, baked in
  // the background, swapped in at a later one.
  void RequestBake();
  // A request not yet gathered, or a bake under way.
  bool isBakePending() const;
  // A worker is baking.
  bool isBaking() const;
  // Blocks until the running bake's worker is done (tests and tools); its
  // surface is still swapped in at the next Agents stage.
  void WaitForBake();
  // Forgets the surface; agents stay where they are.
  void Clear();
  bool isBaked() const;
  int polygonCount() const;
  // Counts every successful bake (tests and tools tell re-bakes apart with it).
  int bakeCount() const;

  // The walkable point nearest to `point`, when one lies within maxDistance.
  std::optional<glm::vec3> SamplePosition(glm::vec3 point, float maxDistance) const;
  // A path over the surface; Invalid when either end is far from it.
  NavPath CalculatePath(glm::vec3 from, glm::vec3 to) const;

  // Advances every agent by dt seconds (the Agents stage calls this).
  void Update(float dt);
  int agentCount() const;

 private:
  friend class NavAgent;
  friend class NavSource;
  struct Impl;
  struct BakeJob;
  // Floors and obstacles report changes; those already in the surface as it
  // is baked, or absent from it, change nothing.
  void SourceEnabled(NavSource& source);
  void SourceDisabled(NavSource& source);
  void SourceChanged(int bakedGeneration, bool nowActive);
  // Agents stage: the finished bake in, moved sources noticed, a new bake out.
  void ServeBakes();
  void SwapInFinishedBake(bool wait);
  void StartBake(Scene& scene);
  void NoticeMovedSources();
  // Marks the scene's active sources as part of a new surface and copies their boxes.
  void Gather(Scene& scene, BakeJob& job);
  // False, with the job's error logged, when it made no surface.
  bool Install(BakeJob& job);

  void Register(NavAgent& agent);
  void Unregister(NavAgent& agent);
  bool SetDestination(NavAgent& agent, glm::vec3 target);
  void ResetPath(NavAgent& agent);
  bool Warp(NavAgent& agent, glm::vec3 position);
  glm::vec3 Velocity(const NavAgent& agent) const;
  float RemainingDistance(const NavAgent& agent) const;
  bool PathPending(const NavAgent& agent) const;
  bool HasPath(const NavAgent& agent) const;
  bool IsPathPartial(const NavAgent& agent) const;

  Runtime& runtime_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
