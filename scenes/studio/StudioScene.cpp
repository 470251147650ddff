#include "scenes/studio/StudioScene.h"

#include "scenes/kit/Managers.h"
#include "scenes/studio/StudioParts.h"

namespace scenes {

void BuildStudio(engine::Scene& scene) {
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
}

}  // namespace scenes
