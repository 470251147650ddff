#pragma once
// Places on the shop floor, off the ways customers walk, where a customer
// stands when its station or the line has no room for it yet.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TransformRef.h"

namespace game {

class StoreNPCController;

class WaitingPlaces : public engine::Component {
 public:
  std::vector<engine::TransformRef> places;

  // The free place nearest `near`, or null when every one is taken; `self`
  // does not count as taking the place it has.
  engine::Transform* NearestFree(glm::vec3 near, const StoreNPCController& self) const;
};

}  // namespace game
