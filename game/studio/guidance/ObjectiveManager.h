#pragma once
// The studio's objective line: one sentence on the HUD that follows the
// production cycle. Hires and the shoot advance it with SetState (or write
// currentState directly, which shows on the next frame). The shoot hides its
// objectivePanel and shows it again after.
//
//   if (ObjectiveManager::Instance) ObjectiveManager::Instance->SetState(ObjectiveState::HireDirector);
#include "game/shell/ObjectiveLine.h"
#include "game/studio/guidance/ObjectiveState.h"

namespace game {

class ObjectiveManager
    : public ObjectiveLine<ObjectiveManager, ObjectiveState, ObjectiveState::WatchMovie, ObjectiveText> {};

}  // namespace game
