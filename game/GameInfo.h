#pragma once

namespace game {

// The game's name as shown to players.
inline constexpr const char* kGameTitle = "Packs & Pictures";

}  // namespace game
