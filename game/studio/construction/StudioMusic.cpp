/*
 * Exchanges the audio manager's background clip on start and puts the earlier one back on
 * destruction.
 */
#include "game/studio/construction/StudioMusic.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "game/shell/AudioManager.h"

namespace game {

namespace {
// Swaps the clip; music that was playing goes on with the new clip.
void Switch(AudioManager& audio, const engine::ClipRef& clip) {
  audio.backgroundMusic = clip;
  // If no music is playing, only the clip is set and nothing starts.
  if (!engine::Runtime::Current().Get<engine::AudioSystem>().musicPlaying()) return;
  audio.StopMusic();
  audio.PlayMusic();
}
}  // namespace

void StudioMusic::OnStart() {
  AudioManager* audio = AudioManager::Instance;
  if (!audio) return;
  engine::ClipRef clip = engine::Runtime::Current().Get<engine::AudioSystem>().Clip(clipName);
  if (!clip || clip == audio->backgroundMusic) return;
  previous_ = audio->backgroundMusic;
  // A separate flag is needed because the previous clip may itself be empty and must still be
  // restored.
  switched_ = true;
  Switch(*audio, clip);
}

void StudioMusic::OnDestroy() {
  if (switched_ && AudioManager::Instance) Switch(*AudioManager::Instance, previous_);
}

}  // namespace game
