#pragma once
// A character that walks over the scene's walkable surface (see NavMesh.h).
//
//   auto& agent = object.AddComponent<NavAgent>();
//   agent.speed = 2.0f;  agent.stoppingDistance = 0.3f;
//   agent.SetDestination(marker.position());
//   ... later: !agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance
//
// The object's origin is its feet. While it walks a path the agent owns the
// object's position: at the Agents stage of each frame it writes where the
// crowd moved it and turns it (about the vertical only) toward its way at
// angularSpeed. An agent that stands (arrived, stopped or without a path)
// writes nothing and is not pushed by others, so a tween or a script may move
// it; the agent follows wherever the object is put (a move of up to 1 m keeps
// the path; a longer one plans it again from the new place).
//
// It walks until it is inside its stopping distance (a little inside, so
// that a check against the stopping distance holds), then stands still. With
// a stopping distance near 0 it ends exactly on the destination. A
// destination that cannot be reached ends at the nearest reachable point
// (isPathPartial). Agents steer around each other and around obstacles.
// When another agent is on the end of its path (stands there, or heads
// there too), an agent stops as close as it gets (after 1 s without getting closer): its walk is over
// (hasPath false) and remainingDistance tells how far short it is. A disabled agent leaves its object alone
// and drops its path; enabling it again places it where the object stands.
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class NavMesh;

class NavAgent : public Component {
 public:
  float speed = 3.5f;           // m/s, the most it walks
  float angularSpeed = 120.0f;  // degrees per second when turning to face its way
  float acceleration = 8.0f;    // m/s²
  float stoppingDistance = 0.0f;
  float radius = 0.3f;
  float height = 1.8f;

  // Heads for the walkable point nearest `target` (searched up to 5 m away).
  // False, with a warning, when the agent is not on the walkable surface or
  // the target is nowhere near it; the agent then stays put.
  bool SetDestination(glm::vec3 target);
  // The walkable point last set by SetDestination.
  glm::vec3 destination() const { return destination_; }
  // Drops the path; the agent stands still.
  void ResetPath();
  // Counts the calls of SetDestination and ResetPath: a walk watched since
  // some count is the agent's latest while the count is unchanged.
  uint64_t walkCount() const { return walks_; }

  // A stopped agent keeps its path but does not move until Resume.
  void Stop();
  void Resume();
  bool isStopped() const { return isStopped_; }

  glm::vec3 velocity() const;
  // Along the path to its end. While the path is pending: the straight-line
  // distance to the destination. Once arrived: the distance to where the
  // path ended. 0 without a destination.
  float remainingDistance() const;
  // True from SetDestination until the path is computed.
  bool pathPending() const;
  // True while it has a computed path it has not finished (also when stopped).
  bool hasPath() const;
  // True when the last path ends short of the destination (unreachable).
  bool isPathPartial() const;
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }

  // Moves the agent (and its object) to the walkable point nearest
  // `position` at once, dropping its path. False, with a warning, when there
  // is none within 2 m.
  bool Warp(glm::vec3 position);

  void OnEnable() override;
  void OnDisable() override;
  ~NavAgent() override;

 private:
  friend class NavMesh;
  NavMesh* mesh_ = nullptr;      // set while registered
  int crowdIndex_ = -1;          // slot in the crowd while on the surface
  glm::vec3 target_{0.0f};       // as asked, kept to plan again after a re-bake
  glm::vec3 destination_{0.0f};  // the walkable point chosen for it
  glm::vec3 pathEnd_{0.0f};      // where the computed path ends
  glm::vec3 synced_{0.0f};       // the object's position the crowd last agreed with
  uint64_t walks_ = 0;
  bool hasDestination_ = false;  // SetDestination since the last ResetPath
  bool wantsPath_ = false;       // walking (or waiting to walk) to the destination
  bool isStopped_ = false;
  bool partial_ = false;
  bool warned_ = false;         // one warning per spell off the surface
  float bestRemaining_ = 0.0f;  // closest it came to the end of its path
  float stalledFor_ = 0.0f;     // seconds without getting closer
  bool placeTried_ = false;
  uint64_t placeTriedVersion_ = 0;
  float applied_[6] = {-1, -1, -1, -1, -1, -1};  // speed, acceleration, radius, height, stopped, drives
  mutable int remainingAt_ = -1;                 // update tick of the cached distance
  mutable float remaining_ = 0.0f;
};

}  // namespace engine
