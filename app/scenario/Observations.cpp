/*
 * Keeps positions in the recorded sounds, analytics lines and log, so that a question such as how
 * often a clip played can be limited to what came after a mark or after the running scene began to
 * load. The constructor hooks the runtime's unloading and loaded signals, and the positions saved
 * there feed SceneStart, from which SoundsSince and EventsSince take their lower bound.
 * ServiceState separately writes audio, ads and analytics into the state dump and leaves out a
 * service the runtime does not have.
 */
#include "app/scenario/Observations.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/headless/HeadlessWorld.h"
#include "engine/services/Ads.h"
#include "engine/services/Analytics.h"
#include "scenes/kit/StateSections.h"

namespace app::scenario {

namespace {

// Null when there is no audio system or it has no null backend; callers then count no sounds.
const std::vector<engine::AudioCue>* Cues(engine::Runtime& runtime) {
  auto* audio = runtime.Find<engine::AudioSystem>();
  auto* null = audio ? audio->nullBackend() : nullptr;
  return null ? &null->cues() : nullptr;
}

const std::vector<std::string>* EventLines(engine::Runtime& runtime) {
  auto* analytics = runtime.Find<engine::AnalyticsFacility>();
  return analytics ? &analytics->loggedLines() : nullptr;
}

constexpr engine::AdFormat kFormats[] = {engine::AdFormat::Banner, engine::AdFormat::Interstitial,
                                         engine::AdFormat::Rewarded};

void ServiceState(engine::Scene& scene, scenes::state::State& state) {
  (void)scene;
  if (!engine::Runtime::HasCurrent()) return;
  engine::Runtime& runtime = engine::Runtime::Current();
  if (auto* watch = runtime.Find<Observations>()) state["scene"] = watch->StartedScene();
  if (auto* audio = runtime.Find<engine::AudioSystem>()) {
    const engine::ClipRef& music = audio->musicClip();
    state["audio"] = {{"music", music ? nlohmann::ordered_json(music->name) : nlohmann::ordered_json()},
                      {"musicPlaying", audio->musicPlaying()},
                      {"musicVolume", std::round(audio->musicVolume() * 100.0) / 100.0}};
  }
  if (auto* ads = runtime.Find<engine::AdsFacility>()) {
    auto& out = state["ads"];
    // A fill rate below 1 reads as "rate"; ads that do not fill show their own fill name, with a
    // rate of 0.
    out["fill"] = ads->fill() != engine::AdFill::Fill ? engine::AdFillName(ads->fill())
                  : ads->fillRate() >= 1.0            ? "always"
                                                      : "rate";
    out["rate"] = ads->fill() == engine::AdFill::Fill ? ads->fillRate() : 0.0;
    const engine::ShownAd* up = ads->shownAd();
    out["up"] = up ? nlohmann::ordered_json(engine::AdFormatName(up->format)) : nlohmann::ordered_json();
    for (engine::AdFormat f : kFormats) {
      out["shown"][engine::AdFormatName(f)] = ads->shownCount(f);
      out["requested"][engine::AdFormatName(f)] = ads->loadRequestCount(f);
      out["asked"][engine::AdFormatName(f)] = ads->showRequestCount(f);
    }
  }
  if (const auto* lines = EventLines(runtime)) {
    auto& events = state["analytics"]["events"];
    events = nlohmann::ordered_json::object();
    for (const std::string& line : *lines) {
      // With exceptions off, a line that is not JSON comes back discarded and is left out of the
      // counts.
      auto event = nlohmann::json::parse(line, nullptr, false);
      if (!event.is_discarded())
        events[event.value("event", "")] = events.value(event.value("event", ""), 0) + 1;
    }
  }
}

}  // namespace

Observations::Observations(engine::Runtime& runtime) : runtime_(runtime) {
  previous_ = loaded_ = runtime.scene().name();
  previousFrom_ = loadedFrom_ = unloadingAt_ = Counts();
  // Taken before the old scene goes, so what the new one plays as it is built counts for it.
  unloadingListener_ =
      runtime.sceneUnloading.AddListener([this](engine::Scene&) { unloadingAt_ = Counts(); });
  listener_ = runtime.sceneLoaded.AddListener([this](engine::Scene& scene) {
    // A scene loaded in frame 10 counts as started once frameCount reaches 11. A second load still
    // in frame 10 replaces a scene that never started, so previous_ must stay the one before both.
    if (runtime_.frameCount > loadedAtFrame_) {
      previous_ = loaded_;
      previousFrom_ = loadedFrom_;
    }
    loaded_ = scene.name();
    loadedFrom_ = unloadingAt_;
    loadedAtFrame_ = runtime_.frameCount;
  });
}

Observations::~Observations() {
  runtime_.sceneLoaded.RemoveListener(listener_);
  runtime_.sceneUnloading.RemoveListener(unloadingListener_);
}

Mark Observations::Counts() const {
  // logLines stays 0 here; Now fills it in, because the log is reached through the world.
  Mark mark;
  if (const auto* cues = Cues(runtime_)) mark.cues = cues->size();
  if (const auto* lines = EventLines(runtime_)) mark.events = lines->size();
  return mark;
}

Mark Observations::SceneStart() const {
  return runtime_.frameCount > loadedAtFrame_ ? loadedFrom_ : previousFrom_;
}

std::string Observations::StartedScene() const {
  // A scene loaded in frame N starts its components in frame N + 1.
  return runtime_.frameCount > loadedAtFrame_ ? loaded_ : previous_;
}

Mark Observations::Now(engine::HeadlessWorld& world) const {
  Mark mark = Counts();
  mark.logLines = world.log().Lines().size();
  return mark;
}

int Observations::SoundsSince(const Mark& mark, const std::string& clip) const {
  const auto* cues = Cues(runtime_);
  int count = 0;
  if (!cues) return count;
  // The later bound wins: with the mark at 5, the scene's start at 8 and 10 cues recorded, cues 8
  // and 9 are looked at.
  for (size_t i = std::max(mark.cues, SceneStart().cues); i < cues->size(); ++i) {
    const engine::AudioCue& cue = (*cues)[i];
    if (cue.action == engine::AudioAction::Play && cue.clip == clip) ++count;
  }
  return count;
}

std::vector<nlohmann::json> Observations::EventsSince(const Mark& mark) const {
  std::vector<nlohmann::json> events;
  const auto* lines = EventLines(runtime_);
  if (!lines) return events;
  for (size_t i = std::max(mark.events, SceneStart().events); i < lines->size(); ++i) {
    auto event = nlohmann::json::parse((*lines)[i], nullptr, false);
    if (!event.is_discarded()) events.push_back(std::move(event));
  }
  return events;
}

std::vector<engine::LogCapture::Line> Observations::LogSince(engine::HeadlessWorld& world,
                                                             const Mark& mark) const {
  // Works on a copy, and min keeps the erase inside it if the log is shorter than the mark. Unlike
  // sounds and events, the log is not cut at a scene load.
  auto lines = world.log().Lines();
  lines.erase(lines.begin(),
              lines.begin() + static_cast<std::ptrdiff_t>(std::min(mark.logLines, lines.size())));
  return lines;
}

void AddServiceState() {
  scenes::state::AddStateSection("services", ServiceState);
}

}  // namespace app::scenario
