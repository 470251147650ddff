/*
 * Holds the cast list in one object kept across scene changes; a duplicate fails the claim and
 * returns before it is kept.
 */
#include "game/studio/staff/CinemaActors.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace game {

void CinemaActors::OnCreate() {
  if (!ClaimInstance(this, engine::Duplicate::RemoveObject)) return;
  scene().KeepAcrossScenes(object());
}

void CinemaActors::OnDestroy() {
  ReleaseInstance(this);
}

void CinemaActors::AddActor(CharacterCustomization* customization) {
  characterCustomizations.emplace_back(customization);
}

void CinemaActors::RemoveActor(CharacterCustomization* customization) {
  // An actor added twice stays listed once; an unknown one changes nothing.
  auto it = std::find(characterCustomizations.begin(), characterCustomizations.end(), customization);
  if (it != characterCustomizations.end()) characterCustomizations.erase(it);
}

}  // namespace game
