#pragma once
// What a script observes beyond the scene's own sections: the sounds played
// and the analytics events sent since the current scene started or a mark,
// whichever came later; the log since a mark; the ads shown; and which scene
// has started.
//
//   state keys: audio.music, audio.musicPlaying, audio.musicVolume,
//   audio.effectsVolume, ads.fill, ads.up, ads.shown.<format>,
//   ads.requested.<format> (loads), ads.asked.<format> (requests to show),
//   analytics.events.<name>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
class Runtime;
class HeadlessWorld;
}  // namespace engine

namespace app::scenario {

// Where the log, the sounds and the events stood at a mark.
struct Mark {
  size_t logLines = 0;
  size_t cues = 0;
  size_t events = 0;
};

class Observations {
 public:
  // Watches the runtime's scene loads from now on.
  explicit Observations(engine::Runtime& runtime);
  ~Observations();
  Observations(const Observations&) = delete;
  Observations& operator=(const Observations&) = delete;

  Mark Now(engine::HeadlessWorld& world) const;
  // One-shots (or music) of this clip played since the mark or the started
  // scene's load, whichever is later; events likewise.
  int SoundsSince(const Mark& mark, const std::string& clip) const;
  std::vector<nlohmann::json> EventsSince(const Mark& mark) const;
  std::vector<engine::LogCapture::Line> LogSince(engine::HeadlessWorld& world, const Mark& mark) const;

  // The scene as a player sees it: a newly loaded one only from its first
  // started frame, the one before until then.
  std::string StartedScene() const;

 private:
  // Where the sounds and events stood as the started scene began to load.
  Mark SceneStart() const;
  Mark Counts() const;

  engine::Runtime& runtime_;
  int listener_ = 0, unloadingListener_ = 0;
  std::string previous_, loaded_;
  Mark previousFrom_, loadedFrom_, unloadingAt_;
  int loadedAtFrame_ = -1;
};

// Adds the "audio", "ads" and "analytics" keys, and the started scene, to the
// state of any scene (once; later calls do nothing).
void AddServiceState();

}  // namespace app::scenario
