/*
 * Calls AudioManager and reads back the cues recorded by the null audio backend, so no sound
 * device is needed. Music, one-shots and the loop run on separate channels with their own rules:
 * music and the loop ignore a repeated start while playing, whereas one-shots overlap. The
 * recorded cues are a history, so a count includes sounds that have since stopped.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "game/shell/AudioManager.h"
#include "tests/support/TestWorld.h"

namespace game {
namespace {

using engine::AudioAction;
using engine::AudioChannel;
using engine::testing::TestWorld;

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = &world.scene().CreateObject("Audio").AddComponent<AudioManager>();
    // The manager starts its music in this step, so every test begins with one music cue already
    // recorded.
    world.Step();
    cues = world.runtime().Get<engine::AudioSystem>().nullBackend();
    // The backend pointer is null unless the audio system runs on the null backend, and every test
    // reads through it.
    ASSERT_NE(cues, nullptr);
  }

  TestWorld world;
  AudioManager* manager = nullptr;
  // Belongs to the audio system, as the manager belongs to its scene object; the fixture only
  // borrows both.
  engine::NullAudioBackend* cues = nullptr;
};

TEST_F(AudioManagerTest, MusicStartsWithTheManagerAndLoops) {
  ASSERT_EQ(AudioManager::Instance, manager);
  const engine::AudioCue* music = cues->Last(AudioChannel::Music);
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->clip, "music");
  EXPECT_TRUE(music->loop);
  // Asking again while it plays does not restart it.
  manager->PlayMusic();
  // Still one cue, the one from the manager's start: the repeated call never reached the backend.
  EXPECT_EQ(cues->Count(AudioChannel::Music, "music"), 1);
  // Switched off and on again: restarted from the beginning.
  manager->StopMusic();
  manager->PlayMusic();
  EXPECT_EQ(cues->Count(AudioChannel::Music, "music"), 2);
}

TEST_F(AudioManagerTest, EachCuePlaysItsOwnClipOnTheOneShotChannel) {
  // Lambdas rather than member pointers: the UBSan build (GCC 12) flags the calls through those.
  const std::vector<std::pair<std::function<void(AudioManager&)>, const char*>> cases = {
      {[](AudioManager& m) { m.PlayButtonClickSound(); }, "click"},
      {[](AudioManager& m) { m.PlayPongSound(); }, "pong"},
      {[](AudioManager& m) { m.PlayWhipSound(); }, "whip"},
      {[](AudioManager& m) { m.PlayPickSound(); }, "pick"},
      {[](AudioManager& m) { m.PlayCheckoutSound(); }, "checkout"},
      {[](AudioManager& m) { m.PlayWrongSound(); }, "wrong"},
      {[](AudioManager& m) { m.PlayAddToCartSound(); }, "addToCart"},
      {[](AudioManager& m) { m.PlayLaptopSound(); }, "laptop"},
      {[](AudioManager& m) { m.PlayCashDropSound(); }, "cashDrop"},
      {[](AudioManager& m) { m.PlayCoinDropSound(); }, "coinDrop"},
      {[](AudioManager& m) { m.PlayInteractionSound(); }, "interaction"},
      {[](AudioManager& m) { m.PlayPlaceItemSound(); }, "place"},
      {[](AudioManager& m) { m.PlayButtonPressedSound(); }, "pressed"},
      {[](AudioManager& m) { m.PlayPopSound(); }, "pop"},
  };
  for (const auto& [play, clip] : cases) {
    // Removes the music cue from the start and the previous case's cue, so a size of one means
    // that this call produced exactly one cue.
    cues->Clear();
    play(*manager);
    ASSERT_EQ(cues->cues().size(), 1u) << clip;
    EXPECT_EQ(cues->cues()[0].channel, AudioChannel::OneShot) << clip;
    EXPECT_EQ(cues->cues()[0].clip, clip);
  }
}

TEST_F(AudioManagerTest, OneShotsOverlapAndStopAllCutsThem) {
  manager->PlayCoinDropSound();
  manager->PlayButtonClickSound();
  // The second sound does not cut off the first; both count as sounding.
  EXPECT_EQ(cues->soundingOneShotCount(), 2);
  EXPECT_TRUE(world.runtime().Get<engine::AudioSystem>().musicPlaying());
  manager->StopAllSFX();
  EXPECT_EQ(cues->soundingOneShotCount(), 0);
  // Music and the loop channel are not one-shots.
  EXPECT_TRUE(world.runtime().Get<engine::AudioSystem>().musicPlaying());
}

TEST_F(AudioManagerTest, HammerLoopStartedTwiceRunsOnceWithoutRestart) {
  manager->PlayLoopingSFX(manager->HammerSound());
  world.Advance(0.5f);
  // The same clip is already looping, so callers may repeat this call, for instance every frame,
  // without the sound jumping back to its beginning.
  manager->PlayLoopingSFX(manager->HammerSound());
  EXPECT_EQ(cues->Count(AudioChannel::Loop, "hammerLoop"), 1);
  EXPECT_TRUE(world.runtime().Get<engine::AudioSystem>().isLoopPlaying("hammerLoop"));

  // Another clip replaces it.
  manager->PlayLoopingSFX(manager->whipSound);
  // The channel holds one loop at a time, so a different clip takes over without an explicit stop.
  EXPECT_EQ(cues->Last(AudioChannel::Loop)->clip, "whip");

  manager->StopLoopingSFX();
  EXPECT_FALSE(world.runtime().Get<engine::AudioSystem>().isLoopPlaying());
  // Stopping a stopped channel asks nothing of the device.
  int stops = cues->Count(AudioChannel::Loop, {}, AudioAction::Stop);
  manager->StopLoopingSFX();
  EXPECT_EQ(cues->Count(AudioChannel::Loop, {}, AudioAction::Stop), stops);
  // After a stop the same clip starts again.
  manager->PlayLoopingSFX(manager->HammerSound());
  // Two starts in the whole history: the first one and this one. The repeated call in between
  // added none.
  EXPECT_EQ(cues->Count(AudioChannel::Loop, "hammerLoop"), 2);
}

TEST_F(AudioManagerTest, ASecondManagerRemovesItsObjectAndTheFirstOutlivesScenes) {
  // The next scene brings its own AudioManager, as happens when each scene contains one; it has to
  // be registered before LoadScene can find it by name.
  engine::Runtime::RegisterScene("Audio Test Next", [](engine::Scene& scene) {
    scene.CreateObject("Audio again").AddComponent<AudioManager>();
  });
  ASSERT_TRUE(world.LoadScene("Audio Test Next"));
  // Gives the duplicate time to start, notice the existing Instance and have its object removed.
  world.Step(2);
  EXPECT_EQ(AudioManager::Instance, manager);
  // The one left is the first manager, which is still found through the new scene after the
  // switch.
  EXPECT_EQ(world.scene().FindObjectsOfType<AudioManager>().size(), 1u);
  EXPECT_EQ(world.scene().Find("Audio again"), nullptr);
  // Music ran on through the switch.
  EXPECT_EQ(cues->Count(AudioChannel::Music, "music"), 1);
  // With no stop and no second start, the music was neither interrupted by the switch nor begun
  // again by the duplicate.
  EXPECT_EQ(cues->Count(AudioChannel::Music, {}, AudioAction::Stop), 0);
}

}  // namespace
}  // namespace game
