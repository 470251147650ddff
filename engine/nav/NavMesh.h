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
//     or NavObstacle enabled, disabled or destroyed after the bake asks for a
//     re-bake, done once at the next Agents stage however many changed.
//     Moving one does not: call RequestBake() after moving it (the studio
//     does so when a building is placed). Bake(scene) re-bakes at once.
//     After a re-bake agents keep walking to their destinations.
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
class NavFloor;
class NavObstacle;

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

  // Rebuilds the surface from the scene's active NavFloor and NavObstacle
  // components at once. False, with the reason logged, when nothing is
  // walkable; the previous surface then stays.
  bool Bake(Scene& scene);
  // Re-bakes the current scene at the next Agents stage.
  void RequestBake();
  bool isBakePending() const;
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
  friend class NavFloor;
  friend class NavObstacle;
  struct Impl;
  // Floors and obstacles report changes; those already in the surface as it
  // is baked, or absent from it, change nothing.
  void SourceChanged(int bakedGeneration, bool nowActive);
  int generation() const;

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
