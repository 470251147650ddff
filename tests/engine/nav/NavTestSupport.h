#pragma once
// A room to walk in: floors, obstacles and agents made the way scene builders
// make them.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavFloor.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavObstacle.h"
#include "tests/support/TestWorld.h"

namespace engine::navtest {

// A slab whose top face is at `top`, centred on (x, z).
inline SceneObject& AddFloor(Scene& scene, float x, float z, float width, float depth, float top = 0.0f,
                             const std::string& name = "Floor") {
  SceneObject& o = scene.CreateObject(name);
  o.transform().SetPosition({x, top - 0.1f, z});
  o.AddComponent<NavFloor>(glm::vec3(0.0f), glm::vec3(width, 0.2f, depth));
  return o;
}

// A block standing on the floor, 2 m high.
inline SceneObject& AddBlock(Scene& scene, float x, float z, float width, float depth,
                             const std::string& name = "Block") {
  SceneObject& o = scene.CreateObject(name);
  o.transform().SetPosition({x, 1.0f, z});
  o.AddComponent<NavObstacle>(glm::vec3(0.0f), glm::vec3(width, 2.0f, depth));
  return o;
}

inline NavAgent& AddAgent(Scene& scene, const std::string& name, glm::vec3 at) {
  SceneObject& o = scene.CreateObject(name);
  o.transform().SetPosition(at);
  return o.AddComponent<NavAgent>();
}

inline glm::vec3 PositionOf(const NavAgent& agent) {
  return agent.transform().position();
}

inline float Flat(glm::vec3 a, glm::vec3 b) {
  return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// How the game's movement controllers decide that a walk is over.
inline bool Arrived(const NavAgent& agent) {
  return !agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance &&
         (!agent.hasPath() || glm::length(agent.velocity()) == 0.0f);
}

}  // namespace engine::navtest
