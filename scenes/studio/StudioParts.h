#pragma once
// The pieces of the studio scene, built in order by BuildStudio. Each part
// receives the Studio built so far and adds to it; staff hiring and the movie
// shoot add their own parts in their own files (BuildStaff, BuildMovie).
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {
class VirtualCamera;
}

namespace game {
class Building;
class BuildingManager;
class CameraController;
class CharacterSelectionManager;
class CinemaController;
class StaffManager;
class StudioHud;
class StudioModel;
class ObjectiveManager;
class TutorialManager;
}  // namespace game

namespace scenes::studio {

// Where the scene's builders meet: what later parts need of earlier ones.
struct Studio {
  engine::Scene* scene = nullptr;
  // The scene's rules and state; presentation listens to its signals here.
  game::StudioModel* model = nullptr;
  game::BuildingManager* buildingManager = nullptr;
  // In construction order: writers' office, director's office, actors'
  // trailer, production office, sound stage.
  std::vector<game::Building*> buildings;
  engine::SceneObject* exitPoint = nullptr;
  engine::SceneObject* soundStage = nullptr;
  // Where the cast performs on the sound stage's set.
  engine::SceneObject* performanceSpot = nullptr;

  game::CameraController* cameraController = nullptr;
  engine::VirtualCamera* playerCamera = nullptr;
  engine::VirtualCamera* movieCamera = nullptr;
  engine::VirtualCamera* characterCamera = nullptr;

  engine::SceneObject* canvas = nullptr;
  game::StudioHud* hud = nullptr;
  // The hire panel root; the laborers' simple panel and the staff's detail
  // panel live under it.
  engine::SceneObject* hirePanel = nullptr;
  game::CharacterSelectionManager* selection = nullptr;

  // The shoot's buttons the tutorial points at (none until the shoot is built).
  engine::SceneObject* openRecordButton = nullptr;
  engine::SceneObject* recordButton = nullptr;
  engine::SceneObject* videoListButton = nullptr;
  game::ObjectiveManager* objectives = nullptr;
  game::TutorialManager* tutorial = nullptr;
  // The movie shoot's actor screen (hidden; the shoot shows it) and its carousel.
  engine::SceneObject* actorCustomizationPanel = nullptr;
  game::CharacterSelectionManager* castScreen = nullptr;
  game::StaffManager* staffManager = nullptr;
  game::CinemaController* cinema = nullptr;
};

// Grass, roads, fence, entrance and exit, light, and the walkable surface.
void BuildLot(Studio& studio);
// The five buildings with their stages, gates, viewpoints and effects.
void BuildBuildings(Studio& studio);
// The main camera and the player's, movie and character virtual cameras.
void BuildCameras(Studio& studio);
// HUD, progress popup, pause menu, hire panel, loading screen.
void BuildHud(Studio& studio);
// The character selection and the laborers' spawner and template.
void BuildLaborers(Studio& studio);
// Staff hiring: rooms, candidate rows and the detail hire panel.
void BuildStaff(Studio& studio);
// The movie shoot, its recording and the recordings list.
void BuildMovie(Studio& studio);
// The objective line, and for "Movie Set" the tutorial with its arrows and end panel.
void BuildGuidance(Studio& studio, bool withTutorial);
// The HUD, sounds, tutorial flags and ads listening to the lot's construction.
void WireConstruction(Studio& studio);
// The button click, for the controls whose components play no sound themselves.
void PlayClick();
// What the HUD, guidance, sounds and ads show of the crew and the shoot. Last,
// once every part exists.
void WireCrew(Studio& studio);

}  // namespace scenes::studio
