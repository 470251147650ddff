#include "scenes/studio/StudioScene.h"

#include "game/studio/construction/StudioKeeper.h"
#include "game/studio/model/StudioModel.h"
#include "scenes/kit/Managers.h"
#include "scenes/studio/StudioParts.h"

namespace scenes {

namespace {

// One builder for both scenes, so the tutorial's lot never drifts from the studio's.
void Build(engine::Scene& scene, bool withTutorial) {
  studio::Studio studio;
  studio.scene = &scene;
  // First, so that every part finds the scene's model.
  studio.model = &scene.CreateObject("Studio Model").AddComponent<game::StudioModelHost>().model;
  PlaceRunManagers(scene);
  studio::BuildLot(studio);
  studio::BuildBuildings(studio);
  studio::BuildCameras(studio);
  studio::BuildHud(studio);
  studio::BuildLaborers(studio);
  studio::BuildStaff(studio);
  studio::BuildMovie(studio);
  studio::BuildGuidance(studio, withTutorial);
  studio::WireConstruction(studio);
  studio::WireCrew(studio);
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
