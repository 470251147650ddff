#pragma once
// A first-in, first-out line of walking characters, renumbered as the head
// leaves. Offered to the scene; the studio's own flows do not use it.
#include <deque>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/TransformRef.h"

namespace game {

class NPCController;

class QueueManager : public engine::Component {
 public:
  std::deque<engine::TransformRef> queuePositions;
  engine::TransformRef leavePosition;

  void Enqueue(NPCController& npc);
  void Dequeue();
  glm::vec3 GetQueuePosition(int index) const;
  void ClearQueue() { queuePositions.clear(); }
};

}  // namespace game
