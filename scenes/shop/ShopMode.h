#pragma once
// What the card shop registers with the shell: its scene, its sections of the
// state dump and what a restart resets.

namespace scenes {

void RegisterShopMode();

}  // namespace scenes
