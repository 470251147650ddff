/*
 * Writes the film studio's part of the state dump: the objective line, tutorial, recorder, current
 * take, premiere, list of recordings and video player. Each section function finds its source
 * through a static Instance or a scene search and writes one key under "studio". When the source
 * is missing the key is left out, though the tutorial may write null instead. The sections don't
 * call one another; RegisterMovieState hands them to the dump by name.
 */
#include "scenes/studio/MovieState.h"

#include "engine/media/VideoPlayer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/studio/guidance/ObjectiveManager.h"
#include "game/studio/guidance/TutorialManager.h"
#include "game/studio/movie/CameraRecorder.h"
#include "game/studio/movie/CinemaController.h"
#include "game/studio/movie/MyVideoPlayer.h"
#include "game/studio/movie/Premiere.h"
#include "game/studio/movie/ShotDirector.h"
#include "game/studio/movie/TakeSampler.h"
#include "game/studio/movie/VideoListItem.h"
#include "game/studio/movie/VideoListManager.h"
#include "game/studio/movie/VideoPlayerController.h"
#include "scenes/kit/StateSections.h"

namespace scenes {

namespace {

using state::State;

// The state goes out as the enum's number, so reordering ObjectiveState changes what the dump
// says. The text comes from the same value, which keeps the two in step.
void Objective(engine::Scene&, State& state) {
  game::ObjectiveManager* objectives = game::ObjectiveManager::Instance;
  if (!objectives) return;
  state["studio"]["objective"] = {{"state", static_cast<int>(objectives->currentState)},
                                  {"text", game::ObjectiveText(objectives->currentState)}};
}

void Tutorial(engine::Scene& scene, State& state) {
  game::TutorialManager* tutorial = game::TutorialManager::Instance;
  if (!tutorial) {
    // Only the tutorial's own scene says it has none.
    if (game::ObjectiveManager::Instance) state["studio"]["tutorial"] = nullptr;
    return;
  }
  // This has to come before the step lookup below, so that currentStepIndex is used only while the
  // tutorial is still running. A finished tutorial reads as null, the same as a scene that has
  // none.
  if (tutorial->isCompleted()) {
    state["studio"]["tutorial"] = nullptr;
    return;
  }
  const auto& step = tutorial->tutorialSteps[tutorial->currentStepIndex];
  // The text on screen wins over the step's own, so the dump shows what the player reads; the
  // step's text serves only when there is no text widget.
  state["studio"]["tutorial"] = {
      {"step", tutorial->currentStepIndex},
      {"text", tutorial->objectiveTextUI ? tutorial->objectiveTextUI->text : step.objectiveText}};
  (void)scene;
}

void Recorder(engine::Scene& scene, State& state) {
  auto* recorder = scene.FindObjectOfType<game::CameraRecorder>(true);
  if (!recorder) return;
  // "saving" covers any number of saves at once: it turns false only when savesInFlight() is back
  // to 0.
  state["studio"]["recorder"] = {
      {"recording", recorder->isRecording},       {"elapsed", state::Centimetres(recorder->elapsed())},
      {"saving", recorder->savesInFlight() > 0},  {"lastSaved", recorder->lastSavedPath()},
      {"committed", recorder->framesCommitted()}, {"dropped", recorder->framesDropped()}};
}

// The take being directed: the shot in use and what has been sampled so far.
void Takes(engine::Scene& scene, State& state) {
  // Either the director or the sampler is enough for this section, and the missing one's fields
  // fall back to "" or 0. A shotIndex of 0 therefore doesn't prove that a director exists; an
  // empty shot name is the better hint.
  auto* director = game::ShotDirector::Instance;
  auto* sampler = scene.FindObjectOfType<game::TakeSampler>(true);
  if (!director && !sampler) return;
  State takes = {{"shot", director ? director->currentShotName() : ""},
                 {"shotIndex", director ? director->currentShot : 0}};
  const game::TakeRecord* take = sampler ? sampler->Take(sampler->currentTake()) : nullptr;
  takes["take"] = sampler ? sampler->currentTake() : 0;
  takes["samples"] = take ? static_cast<int>(take->samples.size()) : 0;
  // back() needs at least one sample, so "last" and the measures below are absent, not zero, until
  // the first sample arrives.
  if (take && !take->samples.empty()) {
    const game::FrameFacts& last = take->samples.back();
    // The whole take is measured afresh for each dump. The second argument is the time between
    // samples, the inverse of the rate: 10 samples a second would give 0.1. Writing 1.0f keeps the
    // division from truncating should the rate be an integer.
    const game::TakeMeasures m =
        game::MeasureTake(take->samples, 1.0f / game::TakeSampler::kSamplesPerSecond, sampler->isSetBuilt());
    takes["last"] = {{"onScreen", last.onScreen},
                     {"share", state::Centimetres(last.share)},
                     {"offCentre", state::Centimetres(last.offCentre)},
                     {"headCut", last.headCut},
                     {"facing", last.facing},
                     {"occluded", last.occluded},
                     {"action", last.action},
                     {"shot", last.shot}};
    // This figure is for the whole take, while "onScreen" inside "last" is for the latest sample
    // alone.
    takes["onScreen"] = state::Centimetres(m.onScreen);
    takes["cuts"] = m.cuts;
    takes["actions"] = m.actions;
  }
  state["studio"]["takes"] = std::move(takes);
}

// The premiere screen of the last saved movie.
void Premiere(engine::Scene& scene, State& state) {
  auto* premiere = scene.FindObjectOfType<game::Premiere>(true);
  if (!premiere) return;
  // Starts as an array so that a premiere without reviews dumps an empty list.
  State critics = State::array();
  for (const game::Review& r : premiere->reviews())
    critics.push_back({{"critic", r.critic}, {"outlet", r.outlet}, {"stars", r.stars}, {"line", r.line}});
  state["studio"]["premiere"] = {{"shown", premiere->isShown()},
                                 {"title", premiere->title()},
                                 {"critics", std::move(critics)},
                                 {"score", state::Centimetres(premiere->score())},
                                 {"earnings", premiere->earnings()},
                                 {"poster", premiere->posterPath()},
                                 {"posterWritten", premiere->isPosterWritten()}};
}

void Recordings(engine::Scene&, State& state) {
  game::CinemaController* cinema = game::CinemaController::Instance;
  if (!cinema || !cinema->videoListManager) return;
  // Without list content the key is still written, as an empty array; it is left out only when the
  // controller or its list manager is missing.
  State rows = State::array();
  if (cinema->videoListManager->videoListContent)
    for (engine::Transform* child : cinema->videoListManager->videoListContent->transform().children()) {
      // Inactive children and children without a VideoListItem are skipped, so a row's place in
      // the dump can differ from its place among the children.
      auto* item =
          child->object().activeSelf() ? child->object().GetComponent<game::VideoListItem>() : nullptr;
      if (!item) continue;
      // Number, name and length are read from the row's widgets and become "" when a widget is
      // missing. Title, stars and earnings come from facts(), and a row without facts gets an
      // empty State for them, so unknown earnings can be told from earnings of 0. Both branches
      // are spelled as State because the conditional needs one common type.
      rows.push_back({{"number", item->videoNumberText ? item->videoNumberText->text : ""},
                      {"name", item->videoNameText ? item->videoNameText->text : ""},
                      {"length", item->videoLengthText ? item->videoLengthText->text : ""},
                      {"latest", item->latestTag && item->latestTag->activeSelf()},
                      {"title", item->facts() ? State(item->facts()->title) : State()},
                      {"stars", item->facts() ? State(state::Centimetres(item->facts()->score)) : State()},
                      {"earnings", item->facts() ? State(item->facts()->earnings) : State()}});
    }
  state["studio"]["recordings"] = std::move(rows);
}

void Player(engine::Scene&, State& state) {
  game::CinemaController* cinema = game::CinemaController::Instance;
  if (!cinema || !cinema->videoPlayerController) return;
  const engine::VideoPlayer* playback = cinema->videoPlayerController->videoPlayer.get();
  const game::MyVideoPlayer* controls = cinema->myVideoPlayer.get();
  // The section is written even when there is no playback object, with an empty file, false and
  // zeros. The bar comes from the controls instead, so it can hold a value while the playback
  // fields are at their defaults.
  state["studio"]["player"] = {
      {"shown", cinema->videoPlayerPanel && cinema->videoPlayerPanel->activeInHierarchy()},
      {"file", playback ? playback->path() : ""},
      {"playing", playback && playback->isPlaying()},
      {"frame", playback ? playback->frame() : 0},
      {"frameCount", playback ? playback->frameCount() : 0},
      {"duration", playback ? state::Centimetres(static_cast<float>(playback->duration())) : 0.0},
      {"width", playback ? playback->width() : 0},
      {"height", playback ? playback->height() : 0},
      {"bar", controls && controls->progressBar ? controls->progressBar->value() : 0.0f}};
}

}  // namespace

// Each name repeats the path its function writes to, as "studio.takes" for the "takes" key under
// "studio". The two are separate strings, so rename them together.
void RegisterMovieState() {
  state::AddStateSection("studio.objective", Objective);
  state::AddStateSection("studio.tutorial", Tutorial);
  state::AddStateSection("studio.recorder", Recorder);
  state::AddStateSection("studio.takes", Takes);
  state::AddStateSection("studio.premiere", Premiere);
  state::AddStateSection("studio.recordings", Recordings);
  state::AddStateSection("studio.player", Player);
}

}  // namespace scenes
