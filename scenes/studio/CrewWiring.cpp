// The crew and the shoot raise what happened; here the studio's presentation
// (HUD cameras, sounds, the objective line, the tutorial, ads) hears it.
#include "scenes/studio/CrewWiring.h"

#include "game/shell/AdsManager.h"
#include "game/shell/AudioManager.h"
#include "game/studio/construction/StudioHud.h"
#include "game/studio/guidance/ObjectiveManager.h"
#include "game/studio/guidance/TutorialManager.h"
#include "game/studio/model/StudioModel.h"
#include "game/studio/movie/CinemaController.h"
#include "game/studio/movie/VideoListManager.h"
#include "game/studio/staff/CharacterSelectionManager.h"
#include "game/studio/staff/StaffManager.h"
#include "game/studio/staff/StaffSpawner.h"
#include "scenes/studio/StudioParts.h"

namespace scenes::studio {

namespace {

using game::StaffType;

void WireCameras(game::StudioHud& hud, game::CharacterSelectionManager* carousel) {
  if (!carousel) return;
  game::StudioHud* h = &hud;
  carousel->cameraWanted.Listen(hud, [h](engine::VirtualCamera* camera) { h->SetCameraMode(camera); });
  carousel->playersCameraWanted.Listen(hud, [h] { h->SetCameraBackToGame(); });
}

// Each hire raises its step's tutorial flag (while there is a tutorial) and
// moves the objective line on from the step it completes.
void WireHires(game::Crew& crew) {
  crew.staffHired.ListenForever([](const game::StaffHired& hired) {
    using Tut = game::TutorialManager;
    engine::RunValue<bool>* flag = nullptr;
    switch (hired.kind) {
      case StaffType::Writer:
        flag = &Tut::isWriterHired;
        break;
      case StaffType::Director:
        flag = &Tut::isDirectorHired;
        break;
      case StaffType::Actor:
        flag = &Tut::isActorHired;
        break;
      case StaffType::Production:
        flag = &Tut::isProductionHired;
        break;
      case StaffType::None:
        return;
    }
    if (Tut::Instance) *flag = true;
    if (game::ObjectiveManager::Instance)
      game::ObjectiveManager::Instance->SetState(game::Crew::StepAfter(hired.kind));
  });
}

// The production team hired: the movie camera and the pulsing open-record button.
void WireShootOpening(Studio& studio) {
  if (!studio.staffManager) return;
  game::StudioHud* hud = studio.hud;
  game::CinemaController* cinema = studio.cinema;
  auto open = [hud, cinema] {
    if (hud) {
      if (hud->CinemaUIController) hud->CinemaUIController->object().SetActive(true);
      hud->SetCameraMode(hud->vMovieCam.get());
    }
    if (cinema) cinema->ShowOpenRecordButton(true);
  };
  studio.staffManager->productionHired.Listen(*studio.staffManager, open);
  // A kept crew back on the lot: the objective line at its step, and the
  // shoot open again when the whole crew was hired.
  if (!studio.model) return;
  studio.model->crew.resumed.Listen(*studio.staffManager, [open](const game::CrewResumed& resumed) {
    if (game::ObjectiveManager* objectives = game::ObjectiveManager::Instance)
      objectives->currentState = resumed.step;
    if (resumed.step == game::CrewStep::MakeMovie) open();
  });
}

}  // namespace

void WireShoot(game::Crew& crew, game::CinemaController* cinema, game::StaffManager* staff) {
  engine::Ref<game::CinemaController> screens = cinema;
  engine::Ref<game::StaffManager> hiring = staff;
  crew.takeFilmed.ListenForever([screens](const game::TakeFilmed&) {
    if (game::TutorialManager::Instance) game::TutorialManager::isMovieCreated = true;
    game::ObjectiveManager* objectives = game::ObjectiveManager::Instance;
    if (objectives && objectives->currentState == game::ObjectiveState::MakeMovie)
      objectives->SetState(game::ObjectiveState::WatchMovie);
    if (screens && screens->videoListButton) screens->videoListButton->SetActive(true);
  });
  crew.takeStopped.ListenForever([](const game::TakeStopped&) {
    if (game::AdsManager::Instance) game::AdsManager::Instance->ShowInterstitialAd();
  });
  crew.takeLost.ListenForever([screens](const game::TakeLost& lost) {
    if (!lost.recording && screens) screens->OnRecordingLost();
  });
  crew.movieSaved.ListenForever([screens, hiring](const game::MovieSaved& saved) {
    if (screens) {
      if (screens->videoListManager) screens->videoListManager->AddMovie(saved.path);
      screens->ShowVideoListPanel(true);
    }
    // The cycle's staff leave with the movie.
    if (!hiring) return;
    for (game::StaffSpawner* spawner : {hiring->actorSpawner.get(), hiring->directorSpawner.get(),
                                        hiring->writerSpawner.get(), hiring->productionSpawner.get()})
      if (spawner) spawner->DestroyAllSpawnedStaff();
  });
}

void PlayClick() {
  if (game::AudioManager::Instance) game::AudioManager::Instance->PlayButtonClickSound();
}

void WireCrew(Studio& studio) {
  if (studio.hud) {
    WireCameras(*studio.hud, studio.selection);
    WireCameras(*studio.hud, studio.castScreen);
  }
  if (studio.model) {
    WireHires(studio.model->crew);
    WireShoot(studio.model->crew, studio.cinema, studio.staffManager);
  }
  WireShootOpening(studio);
}

}  // namespace scenes::studio
