#include "scenes/studio/StudioScene.h"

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
}

}  // namespace

void BuildStudio(engine::Scene& scene) {
  Build(scene, false);
}

void BuildMovieSet(engine::Scene& scene) {
  Build(scene, true);
}

}  // namespace scenes
