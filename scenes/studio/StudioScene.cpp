#include "scenes/studio/StudioScene.h"

#include "game/studio/construction/StudioKeeper.h"
#include "game/studio/guidance/TutorialManager.h"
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
  // The lot is kept, the tutorial's too (it is the lot the studio goes on
  // with). Last, so that it brings the lot back once everything else has started.
  auto& keeper = scene.CreateObject("Studio Keeper").AddComponent<game::StudioKeeper>();
  if (!withTutorial) return;
  // The tutorial starts again from its first step each visit; the steps the
  // kept lot and crew have done are done again at once, one a frame, so a
  // built office or a hired writer does not leave a step waiting forever.
  game::StudioModel* model = studio.model;
  keeper.restored.Listen(keeper, [model](const game::WorldRestored& e) {
    if (!e.kept) return;
    for (int i = 0; i < model->lot.buildingCount(); ++i)
      if (model->lot.building(i).built()) game::TutorialManager::isBuildingBuilt = true;
    const int step = static_cast<int>(model->crew.step());
    engine::RunValue<bool>* hired[] = {
        &game::TutorialManager::isWriterHired, &game::TutorialManager::isDirectorHired,
        &game::TutorialManager::isActorHired, &game::TutorialManager::isProductionHired,
        &game::TutorialManager::isMovieCreated};
    // The crew's step names what is to be done next: everything before it was done.
    for (int s = static_cast<int>(game::CrewStep::HireWriter); s < step && s <= 5; ++s) *hired[s - 1] = true;
  });
}

}  // namespace

void BuildStudio(engine::Scene& scene) {
  Build(scene, false);
}

void BuildMovieSet(engine::Scene& scene) {
  Build(scene, true);
}

}  // namespace scenes
