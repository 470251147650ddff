// The crew and the shoot raise what happened; here the studio's presentation
// (HUD cameras, sounds, guidance, ads) hears it.
#include "game/studio/construction/StudioHud.h"
#include "game/studio/staff/CharacterSelectionManager.h"
#include "scenes/studio/StudioParts.h"

namespace scenes::studio {

namespace {

void WireCameras(game::StudioHud& hud, game::CharacterSelectionManager* carousel) {
  if (!carousel) return;
  game::StudioHud* h = &hud;
  carousel->cameraWanted.Listen(hud, [h](engine::VirtualCamera* camera) { h->SetCameraMode(camera); });
  carousel->playersCameraWanted.Listen(hud, [h] { h->SetCameraBackToGame(); });
}

}  // namespace

void WireCrew(Studio& studio) {
  if (studio.hud) {
    WireCameras(*studio.hud, studio.selection);
    WireCameras(*studio.hud, studio.castScreen);
  }
}

}  // namespace scenes::studio
