#include "scenes/studio/StudioState.h"

#include <algorithm>

#include "engine/camera/CameraRegistry.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/studio/construction/Building.h"
#include "game/studio/construction/BuildingManager.h"
#include "game/studio/construction/CameraController.h"
#include "game/studio/construction/Labor.h"
#include "game/studio/construction/NPCController.h"
#include "game/studio/construction/StudioKeeper.h"
#include "game/studio/staff/CharacterCustomization.h"
#include "game/studio/staff/CharacterSelectionManager.h"
#include "game/studio/staff/StaffType.h"
#include "scenes/kit/ObjectAddress.h"
#include "scenes/kit/StateSections.h"

namespace scenes {

namespace {

using state::Centimetres;
using state::State;

const char* Phase(const game::LotBuilding& b) {
  if (b.built()) return "built";
  return b.constructing() ? "constructing" : "waiting";
}

// Each building in construction order: "waiting", "constructing" or "built",
// the stages reached, the progress (0 to 1) and the laborers standing at it.
void Buildings(engine::Scene& scene, State& state) {
  auto* manager = scene.FindObjectOfType<game::BuildingManager>(true);
  if (!manager) return;
  State& studio = state["studio"];
  State list = State::array();
  for (const auto& ref : manager->buildings) {
    if (!ref) continue;
    game::Building& building = *ref;
    const game::LotBuilding& b = building.State();
    const float progress = building.lot().Progress(building.Index());
    list.push_back({{"name", building.object().name},
                    {"state", Phase(b)},
                    {"stage", b.currentStage},
                    {"progress", std::round(static_cast<double>(progress) * 1000.0) / 1000.0},
                    {"laborers", b.laborers.size()}});
  }
  studio["buildings"] = std::move(list);
  studio["currentBuilding"] =
      manager->currentBuilding() ? State(manager->currentBuilding()->object().name) : State();
}

// How many laborers are on the lot, and how many of them hammer or walk.
void Laborers(engine::Scene& scene, State& state) {
  // The BuildingManager is looked up just to tell that this is the studio's lot.
  if (!scene.FindObjectOfType<game::BuildingManager>(true)) return;
  int count = 0, working = 0, walking = 0;
  for (game::Labor* labor : scene.FindObjectsOfType<game::Labor>()) {
    ++count;
    if (auto* npc = labor->GetComponent<game::NPCController>()) {
      // The tallies are independent: a laborer without an NPCController is in count alone, and one
      // may be in both of the others.
      if (npc->currentAnimation == "Hammer") ++working;
      if (npc->IsMoving()) ++walking;
    }
  }
  state["studio"]["laborers"] = {{"count", count}, {"working", working}, {"walking", walking}};
}

// The player's overhead camera: where it stands (metres) and whether it pans;
// and the view: the virtual camera the screen shows now.
void Camera(engine::Scene& scene, State& state) {
  auto* controller = scene.FindObjectOfType<game::CameraController>(true);
  if (!controller) return;
  const glm::vec3 at = controller->transform().position();
  engine::CameraRegistry* cameras = engine::CameraRegistry::Current();
  engine::VirtualCamera* live = cameras ? cameras->live() : nullptr;
  state["studio"]["camera"] = {{"x", Centimetres(at.x)},
                               {"z", Centimetres(at.z)},
                               {"height", Centimetres(at.y)},
                               {"canPan", controller->canPan},
                               {"view", live ? State(live->object().name) : State()}};
}

// StaffType::None is reported as a laborer, not as an absence.
const char* KindName(game::StaffType type) {
  switch (type) {
    case game::StaffType::None:
      return "Laborer";
    case game::StaffType::Actor:
      return "Actor";
    case game::StaffType::Director:
      return "Director";
    case game::StaffType::Writer:
      return "Writer";
    case game::StaffType::Production:
      return "Production";
  }
  // Reached only by a value that none of the cases names.
  return "";
}

// Who is being presented for hire: the kind, the name, where in the list.
void Selection(engine::Scene& scene, State& state) {
  game::CharacterSelectionManager* s = game::CharacterSelectionManager::Instance;
  if (!s || !scene.FindObjectOfType<game::BuildingManager>(true)) return;
  State out = {
      {"kind", KindName(s->staffType)}, {"index", s->currentCharacterIndex}, {"count", s->characters.size()}};
  const int i = s->currentCharacterIndex;
  game::CharacterCustomization* c = i >= 0 && i < static_cast<int>(s->characterCustomizations.size())
                                        ? s->characterCustomizations[i].get()
                                        : nullptr;
  out["name"] = c && c->GetFullName() ? State(*c->GetFullName()) : State();
  // The presented character as a script names it ("Laborer#2"), so checks can pick it out.
  engine::SceneObject* shown =
      i >= 0 && i < static_cast<int>(s->characters.size()) ? s->characters[i].get() : nullptr;
  out["object"] = shown && !shown->isDestroyed() ? State(AddressOf(*shown)) : State();
  out["panel"] = s->customizationUI && s->customizationUI->activeInHierarchy();
  out["panelName"] = s->nameText ? State(s->nameText->plainText()) : State();
  state["studio"]["selection"] = std::move(out);
}

// What the load found of the kept studio: when it was saved, and what could not be read.
void Kept(engine::Scene& scene, State& state) {
  auto* keeper = scene.FindObjectOfType<game::StudioKeeper>();
  if (!keeper) return;
  State out = {{"kept", keeper->wasKept()},
               {"at", keeper->keptAt().empty() ? State(nullptr) : State(keeper->keptAt())}};
  State list = State::array();
  for (const game::AsideRow& row : keeper->notLoaded())
    list.push_back({{"source", row.source}, {"reason", row.reason}});
  out["failed"] = std::move(list);
  state["studio"]["saved"] = std::move(out);
}

}  // namespace

void RegisterStudioState() {
  state::AddStateSection("studio saved", Kept);
  state::AddStateSection("studio buildings", Buildings);
  state::AddStateSection("studio laborers", Laborers);
  state::AddStateSection("studio camera", Camera);
  state::AddStateSection("studio selection", Selection);
}

}  // namespace scenes
