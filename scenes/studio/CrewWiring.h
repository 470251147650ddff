#pragma once
// The shoot's screens following the crew's takes: what the studio builder
// wires, and what a shoot put together without the lot wires the same way.
namespace game {
class CinemaController;
class Crew;
class StaffManager;
}  // namespace game

namespace scenes::studio {

// A take filmed: the tutorial's flag, the objective on to watching, the list
// button. A take stopped: an interstitial. A movie saved: its row on the list,
// the list shown, the cycle's staff gone. A take lost: Back again.
void WireShoot(game::Crew& crew, game::CinemaController* cinema, game::StaffManager* staff);

}  // namespace scenes::studio
