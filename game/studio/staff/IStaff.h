#pragma once
// A presented studio candidate: the hire panel's hire and reject controls
// reach it through the character selection.
namespace game {

class IStaff {
 public:
  virtual ~IStaff() = default;
  virtual void OnHired() = 0;
  virtual void OnRejected() = 0;
};

}  // namespace game
