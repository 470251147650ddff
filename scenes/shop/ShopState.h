#pragma once
// The card shop's sections of the state dump: the player's progress, where
// the first-person player stands, the floor, the door and orders, the
// customers, the guidance and the HUD.

namespace scenes {

void RegisterShopState();

}  // namespace scenes
