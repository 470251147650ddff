/*
 * Turns volume contacts into steps of a customer's visit. Every handler resolves the shape through
 * FromShape and does nothing when that gives null, so other bodies have no effect. The enter
 * handlers then remember the customer and call the method on it that carries the visit on.
 */
#include "game/shop/customers/CustomerTriggers.h"

#include "engine/physics/Body.h"
#include "engine/physics/Shape.h"
#include "game/shop/checkout/CounterManager.h"
#include "game/shop/customers/StoreNPCController.h"

namespace game {

void CounterQueueTrigger::OnTriggerEnter(engine::Shape& other) {
  StoreNPCController* customer = StoreNPCController::FromShape(other);
  if (!customer || (spotIndex >= 0 && customer->currentQueueuIndex != spotIndex)) return;
  currentNPC = customer;
  if (auto* body = customer->GetComponent<engine::Body>()) body->SetKinematic(true);
  customer->ForceToStandIdle(transform());
}

void CashOutOnCounter::OnTriggerEnter(engine::Shape& other) {
  StoreNPCController* customer = StoreNPCController::FromShape(other);
  if (!customer) return;
  currentNPC = customer;
  if (counterManager) counterManager->currentCustomer = customer;
  customer->GiveCashToPlayer();
}

void CashOutOnCounter::OnTriggerExit(engine::Shape& other) {
  StoreNPCController* customer = StoreNPCController::FromShape(other);
  // Only the remembered customer clears the reference, so a late exit by an earlier one does not
  // wipe out a newer arrival.
  if (customer && currentNPC == customer) currentNPC.reset();
}

void LeavePosition::OnTriggerEnter(engine::Shape& other) {
  StoreNPCController* customer = StoreNPCController::FromShape(other);
  if (!customer) return;
  currentNPC = customer;
  customer->FinishGivingCash();
}

}  // namespace game
