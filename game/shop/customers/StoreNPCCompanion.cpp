/*
 * Takes a companion from its arrival in the scene to a seat, through the card game and out again.
 * OnStart walks it to a free seat of targetTable, so SetTargetTable has to be called before then;
 * on arrival it occupies the seat and PlayRoutine reports the table ready, which the seated
 * customer's TableRoutine waits for. That customer calls LeaveTable when the game ends, and the
 * companion is destroyed once it reaches the spawner's exit point.
 */
#include "game/shop/customers/StoreNPCCompanion.h"

#include <glm/gtx/norm.hpp>

#include "engine/anim/AnimationController.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavWalk.h"
#include "game/shop/customers/CustomerSpawner.h"
#include "game/shop/customers/NPCWalker.h"
#include "game/shop/model/ShopModel.h"
#include "game/shop/tables/Seat.h"
#include "game/shop/tables/Table.h"

namespace game {

void StoreNPCCompanion::OnStart() {
  ChooseOutfit(clothes);
  agent = GetComponent<engine::NavAgent>();
  animator = GetComponent<engine::AnimationController>();
  MoveToTable();
}

void StoreNPCCompanion::OnUpdate() {
  if (customAnimationPlaying || !agent) return;
  const float speed = glm::length(agent->velocity());
  if (speed > 0.1f) {
    if (currentAnimation != "Walk") SetAnimationTrigger("Walk");
  } else if (currentAnimation != "Idle") {
    SetAnimationTrigger("Idle");
  }
}

void StoreNPCCompanion::SetAnimationTrigger(const std::string& name) {
  if (animator) {
    for (const char* t : {"Idle", "Walk", "PickItem", "GiveItem"}) animator->ClearTrigger(t);
    animator->SetTrigger(name);
  }
  currentAnimation = name;
}

// Undoes what sitting did: the pose flag would hold the new walk, and the agent was switched off
// at the seat. Without an agent nothing starts and onArrival never runs.
void StoreNPCCompanion::WalkTo(const engine::Transform& marker, std::function<void()> onArrival) {
  customAnimationPlaying = false;
  if (!agent) return;
  if (!agent->enabled()) agent->SetEnabled(true);
  agent->Resume();
  engine::TransformRef to(const_cast<engine::Transform&>(marker));
  engine::WalkWatch watch;
  watch.held = [this] { return customAnimationPlaying; };
  watch.onArrived = [this, to, onArrival = std::move(onArrival)] {
    if (to) transform().SetRotation(to->rotation());
    if (onArrival) onArrival();
  };
  StartRoutine(engine::WalkTo(agent, to, std::move(watch)));
}

void StoreNPCCompanion::SetTargetTable(Table* table) {
  targetTable = table;
}

void StoreNPCCompanion::MoveToTable() {
  if (!targetTable || !targetTable->HasAvailableSeats()) return;
  Seat* seat = targetTable->GetAvailableSeat();
  engine::Ref<Seat> seatRef(seat);
  WalkTo(seat->transform(), [this, seatRef] {
    if (seatRef) seatRef->Occupy(*this);
    if (agent) agent->SetEnabled(false);  // seated: out of the walking crowd
    StartRoutine(PlayRoutine());
  });
}

engine::Routine StoreNPCCompanion::PlayRoutine() {
  co_await engine::Seconds{engine::Random::Range(1.0f, 2.0f)};
  if (targetTable) targetTable->MakeReadyToPlay(true);
  // Set before the trigger, because OnUpdate would otherwise see a figure standing still and
  // replace Play with Idle on a later frame.
  customAnimationPlaying = true;
  SetAnimationTrigger("Play");
  DrawCards();
  ShopModel::Of(scene()).PlayAtTable();
  co_await engine::NextFrame{};
}

void StoreNPCCompanion::LeaveTable() {
  if (targetTable) targetTable->MakeReadyToPlay(false);
  HideCards();
  CustomerSpawner* spawner = CustomerSpawner::Instance;
  if (!spawner || !spawner->exitPoint) {
    // Nowhere to walk to: go at once rather than stand at the table for ever.
    scene().Destroy(object());
    return;
  }
  // The object is destroyed only on arrival, so the walk out stays visible.
  WalkTo(*spawner->exitPoint, [this] { scene().Destroy(object()); });
}

void StoreNPCCompanion::DrawCards() {
  if (cards) cards->SetActive(true);
}

void StoreNPCCompanion::HideCards() {
  if (cards) cards->SetActive(false);
}

}  // namespace game
