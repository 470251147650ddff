#include "game/shop/checkout/CounterManager.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/shop/customers/StoreNPCController.h"
#include "game/shop/floor/Item.h"

namespace game {

engine::Transform* CounterManager::GetQueueTransform(int index) const {
  if (index < 0 || index >= static_cast<int>(queuePositions.size()) || !queuePositions[index]) {
    engine::Log::Warning("Invalid queue position index: {}", index);
    return nullptr;
  }
  return queuePositions[index].get();
}

glm::vec3 CounterManager::GetQueuePosition(int index) const {
  engine::Transform* spot = GetQueueTransform(index);
  return spot ? spot->position() : glm::vec3(0.0f);
}

void CounterManager::CustomerEnterQueue(engine::Transform& customerMarker) {
  if (auto* customer = customerMarker.object().GetComponent<StoreNPCController>())
    customerQueue.emplace_back(customer);
}

void CounterManager::CheckForItemOutline() {
  if (!isPlayerOnCounter || itemOnCounter.empty()) return;
  if (bagModel) bagModel->SetActive(true);
  if (pickitemArrow) pickitemArrow->SetActive(true);
}

void CounterManager::AddItemToNPCBill(Item& item, StoreNPCController& customer) {
  for (auto& [who, items] : npcBills)
    if (who == &customer) {
      items.emplace_back(item);
      return;
    }
  std::erase_if(npcBills, [](const auto& bill) { return !bill.first; });
  npcBills.push_back({engine::Ref<StoreNPCController>(customer), {engine::Ref<Item>(item)}});
}

const std::vector<engine::Ref<Item>>* CounterManager::BillOf(const StoreNPCController& customer) const {
  for (const auto& [who, items] : npcBills)
    if (who.get() == &customer) return &items;
  return nullptr;
}

void CounterManager::UpdateQueuePositions() {
  std::deque<engine::Ref<StoreNPCController>> renumbered;
  int i = 0;
  for (auto& customer : customerQueue) {
    if (!customer) continue;  // walked out meanwhile
    renumbered.push_back(customer);
    customer->ResetState();
    if (engine::Transform* spot = GetQueueTransform(i)) customer->NavigateToDestination(*spot);
    customer->isSetToQueue = false;
    customer->currentQueueuIndex = i;
    engine::Log::Info("npc: {} Queue Position: {}", customer->object().name, i);
    ++i;
  }
  if (renumbered.empty()) engine::Log::Info("Respawning");
  customerQueue = std::move(renumbered);
}

void CounterManager::CustomerLeaveQueue() {
  while (!customerQueue.empty() && !customerQueue.front()) customerQueue.pop_front();
  if (!customerQueue.empty()) {
    StoreNPCController* customer = customerQueue.front().get();
    customerQueue.pop_front();
    customer->ResetState();
    customer->LeaveCounterQueue();
  }
  Invoke(1.0f, [this] { UpdateQueuePositions(); });
}

}  // namespace game
