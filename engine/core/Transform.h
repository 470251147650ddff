#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
// Axes: +Y is up, -Z is forward, +X is right (right-handed). Euler angles are
// degrees, applied roll (Z), then pitch (X), then yaw (Y).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& object() const { return owner_; }

  // Hierarchy.
  Transform* parent() const { return parent_; }
  // worldPositionStays keeps the world pose; otherwise the local pose is kept.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // A child by name, or a path of names "Panel/Row 0/Plus"; inactive ones too.
  Transform* Find(std::string_view path) const;
  Transform* root();
  bool IsChildOf(const Transform& ancestor) const;

  // Local pose.
  glm::vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(glm::vec3 p);
  glm::quat localRotation() const { return localRotation_; }
  void SetLocalRotation(glm::quat q);
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(glm::vec3 degrees);
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalScale(glm::vec3 s);

  // World pose.
  glm::vec3 position() const;
  void SetPosition(glm::vec3 p);
  glm::quat rotation() const;
  void SetRotation(glm::quat q);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);
  glm::vec3 lossyScale() const;
  void SetPositionAndRotation(glm::vec3 p, glm::quat q);

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(glm::vec3 p) const;
  glm::vec3 InverseTransformPoint(glm::vec3 p) const;
  glm::vec3 TransformDirection(glm::vec3 d) const;
  glm::vec3 InverseTransformDirection(glm::vec3 d) const;

  void Translate(glm::vec3 worldDelta) { SetPosition(position() + worldDelta); }
  // Turns by Euler degrees about the local axes (or the world's when !local).
  void Rotate(glm::vec3 degrees, bool local = true);
  void LookAt(glm::vec3 target, glm::vec3 worldUp = {0, 1, 0});

  // Bumped on every change of this transform or an ancestor's, so that
  // followers (physics, rendering) can tell when to resync.
  uint64_t version() const;
  // The newest version handed out to any transform: unchanged means nothing moved.
  static uint64_t latestVersion();

 private:
  void Touch();

  SceneObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  uint64_t localVersion_ = 1;
};

// Helpers for Euler angles in the convention above.
glm::quat QuatFromEuler(glm::vec3 degrees);
glm::vec3 EulerFromQuat(glm::quat q);

}  // namespace engine
