#include "scenes/studio/StudioScene.h"

#include "game/studio/construction/StudioKeeper.h"
#include "scenes/kit/Managers.h"
#include "scenes/studio/StudioParts.h"

namespace scenes {

namespace {

// One builder for both scenes, so the tutorial's lot never drifts from the studio's.
void Build(engine::Scene& scene, bool withTutorial) {
  PlaceRunManagers(scene);
  studio::Studio studio;
  studio.scene = &scene;
  studio::BuildLot(studio);
  studio::BuildBuildings(studio);
  studio::BuildCameras(studio);
  studio::BuildHud(studio);
  studio::BuildLaborers(studio);
  studio::BuildStaff(studio);
  studio::BuildMovie(studio);
  studio::BuildGuidance(studio, withTutorial);
  // The tutorial's lot starts over each time; the studio's is kept. Last, so
  // that it brings the lot back once everything else has started.
  if (!withTutorial) scene.CreateObject("Studio Keeper").AddComponent<game::StudioKeeper>();
}

}  // namespace

void BuildStudio(engine::Scene& scene) {
  Build(scene, false);
}

void BuildMovieSet(engine::Scene& scene) {
  Build(scene, true);
}

}  // namespace scenes
