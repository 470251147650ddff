#pragma once
// What the shop player can act on (found on the object a ray hits) and carry.

namespace game {

class IInteractable {
 public:
  virtual ~IInteractable() = default;
  virtual void Interact() = 0;
};

class IPickable {
 public:
  virtual ~IPickable() = default;
  virtual void Pick() = 0;
  virtual void Drop() = 0;
};

}  // namespace game
