/*
 * Keeps the line as references to character transforms and mirrors each place into the character's
 * NPCController. Enqueue appends and Dequeue drops the front and renumbers the rest; neither moves
 * anyone.
 */
#include "game/studio/construction/QueueManager.h"

#include "engine/core/SceneObject.h"
#include "game/studio/construction/NPCController.h"

namespace game {

namespace {
NPCController* ControllerOf(const engine::TransformRef& point) {
  return point ? point->object().GetComponent<NPCController>() : nullptr;
}
}  // namespace

void QueueManager::Enqueue(NPCController& npc) {
  queuePositions.emplace_back(npc.transform());
  npc.isSetToQueue = false;
  npc.currentQueueIndex = static_cast<int>(queuePositions.size()) - 1;
}

void QueueManager::Dequeue() {
  if (queuePositions.empty()) return;
  // Looked up before the pop, which discards the reference.
  NPCController* head = ControllerOf(queuePositions.front());
  queuePositions.pop_front();
  if (head) {
    head->isSetToQueue = false;
    head->previousQueueIndex = head->currentQueueIndex;
    head->currentQueueIndex = -1;
  }
  // Numbers restart at 0, so those holding 1 and 2 become 0 and 1.
  int number = 0;
  for (const auto& point : queuePositions)
    if (NPCController* npc = ControllerOf(point)) npc->currentQueueIndex = number++;
}

glm::vec3 QueueManager::GetQueuePosition(int index) const {
  // A bad index or an emptied reference yields the world origin, which callers cannot tell from a
  // real position there.
  if (index < 0 || index >= static_cast<int>(queuePositions.size()) || !queuePositions[index])
    return glm::vec3(0);
  return queuePositions[index]->position();
}

}  // namespace game
