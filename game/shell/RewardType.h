#pragma once

namespace game {

// What a rewarded ad grants.
enum class RewardType { Coins = 0, SkipTimer = 1 };

}  // namespace game
