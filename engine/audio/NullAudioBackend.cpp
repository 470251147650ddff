/*
 * Turns each play and stop call into a cue and a small piece of playback state, without touching
 * any device. The play calls replace or add to that state, and the queries compare start times
 * with the clock when asked, so nothing needs a per-frame update. The cue log and the playback
 * state are separate: trimming or clearing the cues does not change what counts as playing.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

namespace engine {

NullAudioBackend::NullAudioBackend(std::function<double()> clock) : clock_(std::move(clock)) {}

// With 100000 cues stored, the next call drops the oldest 50000 and leaves 50001. Erasing or
// growing moves elements, so a pointer from Last() must not be kept across another recorded call.
void NullAudioBackend::Record(AudioCue cue) {
  // A long headless run must not grow without end: the older half goes.
  if (cues_.size() >= kMaxCues) cues_.erase(cues_.begin(), cues_.begin() + kMaxCues / 2);
  cues_.push_back(std::move(cue));
}

void NullAudioBackend::PlayMusic(const ClipRef& clip, bool loop) {
  music_ = {clip, Now(), loop};
  Record({AudioChannel::Music, AudioAction::Play, clip ? clip->name : "", Now(), 1.0f, loop});
}

void NullAudioBackend::StopMusic() {
  music_ = {};
  Record({AudioChannel::Music, AudioAction::Stop, "", Now()});
}

// The end is exclusive: a 2 s clip started at 10 plays at 11.9 but not at 12.
bool NullAudioBackend::IsMusicPlaying() const {
  if (!music_.clip) return false;
  return music_.loop || Now() < music_.startedAt + music_.clip->durationSeconds();
}

void NullAudioBackend::PlayOneShot(const ClipRef& clip, float volume) {
  const double now = Now();
  // Finished entries are pruned only here, so soundingOneShotCount() has to test the times again.
  std::erase_if(oneShots_,
                [now](const Playing& p) { return now >= p.startedAt + p.clip->durationSeconds(); });
  // A null clip is still recorded as a cue but never stored, because the length checks dereference
  // every entry's clip.
  if (clip) oneShots_.push_back({clip, now, false});
  Record({AudioChannel::OneShot, AudioAction::Play, clip ? clip->name : "", now, volume});
}

void NullAudioBackend::StopOneShots() {
  oneShots_.clear();
  Record({AudioChannel::OneShot, AudioAction::Stop, "", Now()});
}

void NullAudioBackend::PlayLoop(const ClipRef& clip) {
  loop_ = {clip, Now(), true};
  Record({AudioChannel::Loop, AudioAction::Play, clip ? clip->name : "", Now(), 1.0f, true});
}

void NullAudioBackend::StopLoop() {
  loop_ = {};
  Record({AudioChannel::Loop, AudioAction::Stop, "", Now()});
}

bool NullAudioBackend::IsLoopPlaying() const {
  return loop_.clip != nullptr;
}

void NullAudioBackend::SetVolumes(float music, float effects) {
  musicVolume_ = music;
  effectsVolume_ = effects;
}

int NullAudioBackend::Count(AudioChannel channel, std::string_view clip, AudioAction action) const {
  return static_cast<int>(std::count_if(cues_.begin(), cues_.end(), [&](const AudioCue& c) {
    return c.channel == channel && c.action == action && (clip.empty() || c.clip == clip);
  }));
}

const AudioCue* NullAudioBackend::Last(AudioChannel channel) const {
  for (auto it = cues_.rbegin(); it != cues_.rend(); ++it)
    if (it->channel == channel) return &*it;
  return nullptr;
}

int NullAudioBackend::soundingOneShotCount() const {
  const double now = Now();
  return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(), [now](const Playing& p) {
    return now < p.startedAt + p.clip->durationSeconds();
  }));
}

}  // namespace engine
