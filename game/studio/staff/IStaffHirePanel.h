#pragma once
// What the character selection needs of the staff hiring: the detail hire
// panel with its name line and record, and the rooms' overview point that
// staff presentations fly past. The staff manager implements it.
#include <string>

#include "game/studio/staff/StaffType.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace game {

class IStaffHirePanel {
 public:
  virtual ~IStaffHirePanel() = default;
  // The detail panel (`Panel`); null when the scene has none.
  virtual engine::SceneObject* HirePanel() = 0;
  virtual void SetStaffType(StaffType type) = 0;
  virtual void SetStaffName(const std::string& name) = 0;
  // Draws a fresh record for the presented candidate.
  virtual void DisplayRandomStaffInfo(StaffType type) = 0;
  // The room manager's overview point; null without one.
  virtual engine::Transform* OverviewTransform() = 0;
};

}  // namespace game
