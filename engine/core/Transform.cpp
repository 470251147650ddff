/*
 * Stores a local pose per transform and derives world values on demand by recursing through the
 * parents, with no cache. World setters convert into the parent's space and end in the local
 * setters, which call Touch. Touch stamps the transform from one counter shared by all transforms,
 * so followers can compare versions. Parent and child links are raw pointers that SetParent keeps
 * matched on both sides.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

namespace {
uint64_t g_versionClock = 1;
}

// The rightmost factor acts first. A yaw of 90 turns forward from -Z to -X.
glm::quat QuatFromEuler(glm::vec3 d) {
  glm::vec3 r = glm::radians(d);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 EulerFromQuat(glm::quat q) {
  float y, x, z;
  glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    // Wraps into 0 up to but not including 360, so -30 becomes 330. The second test is still
    // needed after the first: a tiny negative angle plus 360 can round to exactly 360, which must
    // read as 0.
    if (deg[i] < 0) deg[i] += 360.0f;
    if (deg[i] >= 360.0f) deg[i] -= 360.0f;
  }
  return deg;
}

void Transform::Touch() { localVersion_ = ++g_versionClock; }

uint64_t Transform::latestVersion() { return g_versionClock; }

uint64_t Transform::version() const {
  uint64_t v = localVersion_;
  // Stamps come from one rising counter, so a change to any ancestor exceeds every earlier stamp
  // and raises this maximum. Descendants need no visit when a parent moves.
  for (Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->localVersion_);
  return v;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // The world pose must be read while the old parent is still linked; after the switch these calls
  // would answer in the new parent's space.
  glm::vec3 p = position();
  glm::quat r = rotation();
  glm::vec3 s = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(p);
    SetRotation(r);
    glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // Divides out the new parent's scale: world scale 6 under a parent of scale 2 gives local 3.
    // The floor keeps a parent scale of 0 from causing a division by zero.
    localScale_ = s / glm::max(ps, glm::vec3(1e-6f));
  }
  // Needed even when the local pose is kept, since the world pose may differ and the new ancestors
  // may carry older stamps than the previous ones.
  Touch();
  // Comes last, so the activity refresh sees the new parent.
  owner_.OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// The index counts positions after this transform has been taken out: in A, B, C, moving A to 1
// gives B, A, C. Out-of-range values are clamped, which is how SetAsLastSibling's huge index lands
// at the end. A root is left alone.
void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Resolves one name per pass, looking only at direct children. Among siblings with equal names the
// first wins, with no second try if the rest of the path fails below it. An empty path returns
// this transform, a missing name null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : current->children_) {
      if (c->owner_.name == part) {
        next = c;
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

// A transform counts as its own child here. SetParent relies on this walk to refuse a parent from
// its own subtree.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

void Transform::SetLocalPosition(glm::vec3 p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(glm::quat q) {
  localRotation_ = glm::normalize(q);
  Touch();
}
glm::vec3 Transform::localEulerAngles() const { return EulerFromQuat(localRotation_); }
void Transform::SetLocalEulerAngles(glm::vec3 d) { SetLocalRotation(QuatFromEuler(d)); }
void Transform::SetLocalScale(glm::vec3 s) {
  localScale_ = s;
  Touch();
}

glm::mat4 Transform::localToWorldMatrix() const {
  // A point is scaled first, then rotated, then moved; the parents' matrices apply after that.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * m : m;
}
glm::mat4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

glm::vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}
void Transform::SetPosition(glm::vec3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}
glm::quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}
void Transform::SetRotation(glm::quat q) {
  // Solves parent * local = q for local, so the inverse has to stand on the left.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}
glm::vec3 Transform::eulerAngles() const { return EulerFromQuat(rotation()); }
void Transform::SetEulerAngles(glm::vec3 d) { SetRotation(QuatFromEuler(d)); }
glm::vec3 Transform::lossyScale() const {
  // Multiplies per axis and ignores rotations between the levels, so it is only approximate when a
  // rotated child sits under an unevenly scaled parent.
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}
void Transform::SetPositionAndRotation(glm::vec3 p, glm::quat q) {
  SetPosition(p);
  SetRotation(q);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, -1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(glm::vec3 p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(glm::vec3 d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(glm::vec3 d) const {
  return glm::inverse(rotation()) * d;
}

void Transform::Rotate(glm::vec3 degrees, bool local) {
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  glm::quat q = QuatFromEuler(degrees);
  if (local)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * rotation());
}

void Transform::LookAt(glm::vec3 target, glm::vec3 worldUp) {
  glm::vec3 dir = target - position();
  if (glm::length(dir) < 1e-6f) return;
  dir = glm::normalize(dir);
  // Within about 0.8 degrees of worldUp the view direction leaves roll undefined, as when looking
  // straight up with the default, so +Z stands in as the up vector.
  if (std::abs(glm::dot(dir, glm::normalize(worldUp))) > 0.9999f) worldUp = {0, 0, 1};
  SetRotation(glm::quatLookAt(dir, worldUp));
}

}  // namespace engine
