/*
 * Fills the studio part of a state dump from what the staff managers hold at that moment.
 * RegisterStaffState hands over three functions; each looks up its manager's Instance and writes
 * its own keys under state["studio"]. Without a manager the keys are left out, which differs from
 * a cast of null: there the manager exists but has no first actor. The game objects are read and
 * not changed.
 */
#include "scenes/studio/StaffState.h"

#include <glm/glm.hpp>

#include "engine/anim/AnimationController.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/studio/staff/CharacterCustomization.h"
#include "game/studio/staff/CinemaActors.h"
#include "game/studio/staff/Staff.h"
#include "game/studio/staff/StaffManager.h"
#include "game/studio/staff/StaffRoomManager.h"
#include "scenes/kit/StateSections.h"

namespace scenes {

namespace {

using game::StaffType;
using state::State;

// StaffType::None is not in the list, so it gets neither a room nor a candidates entry.
constexpr StaffType kKinds[] = {StaffType::Writer, StaffType::Director, StaffType::Actor,
                                StaffType::Production};
// Standing on a room's hire point, give or take a step.
constexpr float kInRoom = 0.3f;

// Falls back to the scene object's own name when the character has no customization or its full
// name is not set.
std::string NameOf(const engine::SceneObject& character) {
  auto* c = character.GetComponent<game::CharacterCustomization>();
  return c && c->GetFullName() ? *c->GetFullName() : character.name;
}

// Reports nothing when the manager belongs to another scene than the one being dumped. A kind
// without a room is left out of the result.
void Rooms(engine::Scene& scene, State& state) {
  game::StaffRoomManager* rooms = game::StaffRoomManager::Instance;
  if (!rooms || &rooms->scene() != &scene) return;
  const auto candidates = scene.FindObjectsOfType<game::Staff>();
  State out = State::object();
  for (StaffType kind : kKinds) {
    game::StaffRoom* room = rooms->Room(kind);
    if (!room) continue;
    State inside = State::array();
    // The distance is taken in three dimensions, so height counts too: 0.25 from the hire point is
    // inside, 0.35 is not. A room without a hire point still appears, with an empty staff list.
    // Being hired is not asked for here.
    if (room->HirePosition)
      for (game::Staff* s : candidates)
        if (s->staffType == kind &&
            glm::distance(s->transform().position(), room->HirePosition->position()) <= kInRoom)
          inside.push_back(NameOf(s->object()));
    out[std::string(game::StaffTypeName(kind))] = {{"lit", room->isLit()}, {"staff", std::move(inside)}};
  }
  state["studio"]["rooms"] = std::move(out);
}

void Cast(engine::Scene&, State& state) {
  game::CinemaActors* cast = game::CinemaActors::Instance;
  if (!cast) return;
  const auto& actors = cast->characterCustomizations;
  // Both keys are written as null, so a reader can tell an empty cast from a missing manager.
  if (actors.empty() || !actors[0]) {
    state["studio"]["cast"] = nullptr;
    state["studio"]["castAnimation"] = nullptr;
    return;
  }
  state["studio"]["cast"] = NameOf(actors[0]->object());
  // What the cast actor does: the state its animation plays and the trigger fired last.
  auto* anim = actors[0]->GetComponent<engine::AnimationController>();
  // The controller may sit on a child of the character, so the children are searched when the
  // character itself has none.
  if (!anim) anim = actors[0]->object().GetComponentInChildren<engine::AnimationController>(true);
  const std::vector<std::string>* fired = anim ? &anim->firedTriggers() : nullptr;
  // fired is null exactly when anim is, and this choice reads it only when anim is set. The
  // trigger stays an empty State until one has fired.
  state["studio"]["castAnimation"] = anim
                                         ? State{{"state", anim->currentState()},
                                                 {"trigger", fired->empty() ? State() : State(fired->back())}}
                                         : State();
}

void Staff(engine::Scene& scene, State& state) {
  game::StaffManager* manager = game::StaffManager::Instance;
  if (!manager || &manager->scene() != &scene) return;
  // An unset label reads as an empty string, so the panel has the same keys whichever labels
  // exist.
  auto line = [](const engine::Ref<engine::ui::Text>& t) { return t ? t->plainText() : std::string(); };
  State candidates = State::object();
  // The zeros must be in place first, because the loop below reads a count back before adding one.
  // They also make a kind without candidates show 0.
  for (StaffType kind : kKinds)
    candidates[std::string(game::StaffTypeName(kind))] = {{"waiting", 0}, {"leaving", 0}};
  for (game::Staff* s : scene.FindObjectsOfType<game::Staff>(true)) {
    // Hired staff are no longer candidates, and None has no seeded entry to count in.
    if (s->isHired || s->staffType == StaffType::None || s->object().isDestroyed()) continue;
    auto& entry = candidates[std::string(game::StaffTypeName(s->staffType))];
    // Three unhired writers, one of them leaving, give waiting 2 and leaving 1.
    entry[s->isLeaving ? "leaving" : "waiting"] = entry[s->isLeaving ? "leaving" : "waiting"].get<int>() + 1;
  }
  state["studio"]["staff"] = {{"kind", std::string(game::StaffTypeName(manager->staffType))},
                              {"panel",
                               {{"shown", manager->isPanelShown()},
                                {"name", line(manager->staffNameText)},
                                {"type", line(manager->staffTypeText)},
                                {"hits", line(manager->staffHitsText)},
                                {"flops", line(manager->staffFlopText)},
                                {"cost", line(manager->staffCostText)},
                                {"unique", line(manager->staffUniqueText)}}},
                              {"candidates", std::move(candidates)}};
}

}  // namespace

// The three sections write different keys, so none depends on another having run before it.
void RegisterStaffState() {
  state::AddStateSection("studio staff", Staff);
  state::AddStateSection("studio rooms", Rooms);
  state::AddStateSection("studio cast", Cast);
}

}  // namespace scenes
