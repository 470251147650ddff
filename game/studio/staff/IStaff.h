#pragma once
// A presented studio candidate, laborer or staff: the hire panel's hire and
// reject controls reach it through the character selection.

namespace game {

class IStaff {
 public:
  virtual ~IStaff() = default;
  virtual void OnHired() = 0;
  virtual void OnRejected() = 0;
};

// Declared for rooms that open the hire panel; StaffRoom offers both directly.
class IRoom {
 public:
  virtual ~IRoom() = default;
  virtual void ShowStaffPanel() = 0;
  virtual void HideStaffPanel() = 0;
};

}  // namespace game
