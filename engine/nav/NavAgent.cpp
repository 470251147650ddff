/*
 * Passes path requests and queries on to the NavMesh while mesh_ is set, and otherwise answers
 * with false or zero. OnEnable registers the agent; OnDisable and the destructor unregister it.
 */
#include "engine/nav/NavAgent.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/nav/NavMesh.h"

namespace engine {

bool NavAgent::SetDestination(glm::vec3 target) {
  // Counted before the mesh check, so even a refused call marks earlier walks as outdated.
  ++walks_;
  if (!mesh_) {
    if (!warned_) Log::Warning("NavAgent '{}' is not active; SetDestination ignored", object().name);
    // Warp shares this flag: a warning from either silences both until the next OnEnable.
    warned_ = true;
    return false;
  }
  return mesh_->SetDestination(*this, target);
}

void NavAgent::ResetPath() {
  ++walks_;
  if (mesh_) mesh_->ResetPath(*this);
}

void NavAgent::Stop() {
  // Only the flag changes; the path and walks_ stay, so Resume continues the same walk.
  isStopped_ = true;
}
void NavAgent::Resume() {
  isStopped_ = false;
}

glm::vec3 NavAgent::velocity() const {
  return mesh_ ? mesh_->Velocity(*this) : glm::vec3(0.0f);
}
float NavAgent::remainingDistance() const {
  return mesh_ ? mesh_->RemainingDistance(*this) : 0.0f;
}
bool NavAgent::pathPending() const {
  return mesh_ && mesh_->PathPending(*this);
}
bool NavAgent::hasPath() const {
  return mesh_ && mesh_->HasPath(*this);
}
bool NavAgent::isPathPartial() const {
  return mesh_ && mesh_->IsPathPartial(*this);
}

bool NavAgent::Warp(glm::vec3 position) {
  if (!mesh_) {
    if (!warned_) Log::Warning("NavAgent '{}' is not active; Warp ignored", object().name);
    warned_ = true;
    return false;
  }
  return mesh_->Warp(*this, position);
}

void NavAgent::OnEnable() {
  warned_ = false;
  if (Runtime::HasCurrent()) Runtime::Current().Get<NavMesh>().Register(*this);
}

void NavAgent::OnDisable() {
  if (mesh_) mesh_->Unregister(*this);
}

NavAgent::~NavAgent() {
  if (mesh_) mesh_->Unregister(*this);
}

}  // namespace engine
