/*
 * Checks synthesized clips, the audio system, WAV reading and writing, and the SDL mixer, without
 * needing a loudspeaker. Clips are measured directly through their samples. The AudioSystem tests
 * drive the public calls and then read the cues and volumes that reached the null backend, while
 * TestWorld moves time on so that clips can run out. The last test opens the real mixer on a
 * silent driver and counts the channels in use.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SynthesizedClips.h"
#include "engine/audio/WavFile.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

using testing::TestWorld;

// Clips listed here are held to a seamless join of end and start; the others must begin and end
// near silence.
const std::set<std::string> kLoops = {"hammerLoop", "music", "studioMusic"};

TEST(SynthesizedClipsTest, EveryClipIsShortCleanAndNeverClips) {
  ASSERT_EQ(SynthesizedClips::Names().size(), 23u);
  for (const std::string& name : SynthesizedClips::Names()) {
    SCOPED_TRACE(name);
    ClipRef clip = SynthesizedClips::Get(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, name);
    EXPECT_EQ(clip->channels, 1);
    const bool isLoop = kLoops.count(name) > 0;
    // hammerLoop has no length of its own below, so it falls under the same 1.8 second limit as
    // the cues.
    const double length = clip->durationSeconds();
    if (name == "music") {
      EXPECT_NEAR(length, 30.0, 0.01);
    } else if (name == "studioMusic") {
      EXPECT_NEAR(length, 21.33, 0.01);
    } else {
      EXPECT_GT(length, 0.04);
      EXPECT_LE(length, 1.8) << "a cue should be short";
    }
    // One flag for the whole clip gives a single failure instead of one per sample. The ASSERT
    // stops before the level checks, which mean nothing once a NaN is among the samples.
    bool finite = true;
    for (float s : clip->samples) finite = finite && std::isfinite(s);
    ASSERT_TRUE(finite);
    // Loud enough to hear, with headroom for several at once.
    EXPECT_GT(clip->Peak(), 0.4f);
    EXPECT_LE(clip->Peak(), 0.75f);
    EXPECT_LT(std::fabs(clip->Mean()), 0.002f) << "no offset that thumps when it starts";
    if (isLoop) {
      // The end runs into the start without a step.
      EXPECT_LT(std::fabs(clip->samples.back() - clip->samples.front()), 0.01f);
    } else {
      EXPECT_LT(std::fabs(clip->samples.front()), 1e-3f);
      EXPECT_LT(std::fabs(clip->samples.back()), 1e-3f);
    }
  }
  EXPECT_EQ(SynthesizedClips::Get("no such clip"), nullptr);
  EXPECT_EQ(SynthesizedClips::Get("pong"), SynthesizedClips::Get("pong"));  // made once
}

TEST(SynthesizedClipsTest, TheSameRecipeGivesTheSameSamples) {
  for (const char* name : {"packTear", "cashDrop", "hammerLoop"}) {
    SCOPED_TRACE(name);
    // Make is called twice and the samples are compared exactly, so noise in a recipe has to
    // repeat from call to call.
    ClipRef a = SynthesizedClips::Make(name), b = SynthesizedClips::Make(name);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->samples, b->samples);
  }
}

class AudioSystemTest : public ::testing::Test {
 protected:
  AudioSystem& audio() { return world_.runtime().Get<AudioSystem>(); }
  // Dereferences the null backend, so it holds only while one is installed.
  NullAudioBackend& device() { return *audio().nullBackend(); }
  TestWorld world_;
};

TEST_F(AudioSystemTest, MusicLoopsUntilStoppedAndAClipThatDoesNotLoopRunsOut) {
  audio().PlayMusic(audio().Clip("music"));
  ASSERT_NE(device().Last(AudioChannel::Music), nullptr);
  EXPECT_TRUE(device().Last(AudioChannel::Music)->loop);
  // 65 seconds is more than two passes of the 30 second clip, so music still playing here must
  // have looped.
  world_.Advance(65);
  EXPECT_TRUE(audio().musicPlaying());
  audio().StopMusic();
  EXPECT_FALSE(audio().musicPlaying());

  audio().PlayMusic(audio().Clip("pong"), /*loop=*/false);
  EXPECT_TRUE(audio().musicPlaying());
  world_.Advance(0.6f);
  EXPECT_FALSE(audio().musicPlaying());
  EXPECT_EQ(device().Count(AudioChannel::Music, "music"), 1);
}

TEST_F(AudioSystemTest, OneShotsOverlapAndCanBeCutTogether) {
  audio().PlayOneShot(audio().Clip("coinDrop"));
  // The gap starts the coin earlier than the clicks, yet all three must still sound together.
  world_.Step(6);
  audio().PlayOneShot(audio().Clip("click"));
  audio().PlayOneShot(audio().Clip("click"));
  EXPECT_EQ(device().soundingOneShotCount(), 3);
  EXPECT_EQ(device().Count(AudioChannel::OneShot, "click"), 2);
  world_.Advance(0.1f);
  EXPECT_EQ(device().soundingOneShotCount(), 1);  // the clicks are over, the coin still rings
  audio().StopOneShots();
  EXPECT_EQ(device().soundingOneShotCount(), 0);
}

TEST_F(AudioSystemTest, TheLoopChannelHoldsOneClip) {
  audio().PlayLoop(audio().Clip("hammerLoop"));
  EXPECT_TRUE(audio().isLoopPlaying("hammerLoop"));
  // No StopLoop comes first: starting a second loop has to replace the first by itself.
  audio().PlayLoop(audio().Clip("studioMusic"));
  EXPECT_FALSE(audio().isLoopPlaying("hammerLoop"));
  EXPECT_TRUE(audio().isLoopPlaying("studioMusic"));
  // Longer than the 21.33 seconds of studioMusic, so the clip has wrapped round at least once.
  world_.Advance(30);
  EXPECT_TRUE(audio().isLoopPlaying());
  audio().StopLoop();
  EXPECT_FALSE(audio().isLoopPlaying());
  EXPECT_EQ(audio().loopClip(), nullptr);
  EXPECT_EQ(device().Count(AudioChannel::Loop, "", AudioAction::Play), 2);
}

TEST_F(AudioSystemTest, VolumesAreClampedAndMutingKeepsThem) {
  struct Case {
    float asked, kept;
  };
  // NaN must end up as 0. Clamping by comparisons alone can let it through, since each comparison
  // with NaN is false.
  for (const Case& c : {Case{0.5f, 0.5f}, Case{2.0f, 1.0f}, Case{-1.0f, 0.0f}, Case{std::nanf(""), 0.0f}}) {
    audio().SetMusicVolume(c.asked);
    audio().SetEffectsVolume(c.asked);
    // Music is read back from the audio system and effects from the device, so the clamped value
    // is seen on both sides.
    EXPECT_EQ(audio().musicVolume(), c.kept);
    EXPECT_EQ(device().effectsVolume(), c.kept);
  }
  audio().SetMusicVolume(0.8f);
  audio().SetEffectsVolume(0.6f);
  audio().SetMuted(true);
  // Muting sends 0 to the device, while the asked volumes stay stored and return on unmuting.
  EXPECT_EQ(device().musicVolume(), 0.0f);
  EXPECT_EQ(device().effectsVolume(), 0.0f);
  audio().SetMuted(false);
  EXPECT_EQ(device().musicVolume(), 0.8f);
  EXPECT_EQ(device().effectsVolume(), 0.6f);
  audio().PlayOneShot(audio().Clip("pick"), 3.0f);
  // The shot's own volume is clamped from 3 to 1 and recorded apart from the effects volume, which
  // is still 0.6.
  EXPECT_EQ(device().Last(AudioChannel::OneShot)->volume, 1.0f);
}

TEST_F(AudioSystemTest, MissingClipsAreLoggedAndSkipped) {
  EXPECT_EQ(audio().Clip("trumpet"), nullptr);
  EXPECT_TRUE(world_.log().ContainsSubstring("No audio clip named \"trumpet\""));
  audio().PlayMusic(nullptr);
  audio().PlayOneShot(nullptr);
  audio().PlayLoop(nullptr);
  EXPECT_TRUE(device().cues().empty());
  EXPECT_EQ(world_.log().CountAtLevel(LogLevel::Warning), 3);
}

TEST_F(AudioSystemTest, ANewBackendTakesOverWhatIsPlaying) {
  audio().PlayMusic(audio().Clip("music"));
  audio().PlayLoop(audio().Clip("hammerLoop"));
  audio().SetMusicVolume(0.3f);
  auto next = std::make_unique<NullAudioBackend>();
  // Taken before the move, because SetBackend receives ownership and next is empty afterwards.
  NullAudioBackend& fresh = *next;
  audio().SetBackend(std::move(next));
  EXPECT_EQ(fresh.Count(AudioChannel::Music, "music"), 1);
  EXPECT_EQ(fresh.Count(AudioChannel::Loop, "hammerLoop"), 1);
  EXPECT_EQ(fresh.musicVolume(), 0.3f);
}

TEST(WavFileTest, AClipSurvivesARoundTripAndBadFilesAreRefused) {
  TestWorld world;
  ClipRef clip = SynthesizedClips::Get("checkout");
  const auto path = world.dataDir() / "checkout.wav";
  ASSERT_TRUE(WriteWav(*clip, path));
  auto back = ReadWav(path);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->sampleRate, clip->sampleRate);
  // Must stop the test on a mismatch, as the loop below indexes both sample arrays with one
  // counter.
  ASSERT_EQ(back->samples.size(), clip->samples.size());
  float worst = 0;
  for (size_t i = 0; i < clip->samples.size(); ++i)
    worst = std::max(worst, std::fabs(back->samples[i] - clip->samples[i]));
  // The bound is one step of a 16-bit sample, about 0.00003, which leaves room for rounding.
  EXPECT_LT(worst, 1.0f / 32767);

  // Has the RIFF and WAVE marks but no usable content, so the reader must look past them. The
  // temporary stream closes at the end of the statement, before the file is read.
  std::ofstream(world.dataDir() / "junk.wav") << "RIFF....WAVEjunk";
  EXPECT_FALSE(ReadWav(world.dataDir() / "junk.wav").has_value());
  EXPECT_FALSE(ReadWav(world.dataDir() / "absent.wav").has_value());
  EXPECT_FALSE(WriteWav(*clip, world.dataDir() / "no" / "such" / "folder.wav"));
}

// The real mixer on SDL's silent "dummy" driver.
TEST(SdlMixerBackendTest, OneShotsOverlapOnTheirOwnChannelsBesideMusicAndLoop) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  // SDL takes the driver name from the environment when audio starts, so it is set before Open.
  auto mixer = SdlMixerBackend::Open(&error);
  if (!mixer) GTEST_SKIP() << "no SDL audio: " << error;
  std::string second;
  // While the first mixer lives, a second Open must return null and fill in the error text.
  EXPECT_EQ(SdlMixerBackend::Open(&second), nullptr);
  EXPECT_FALSE(second.empty());

  mixer->PlayMusic(SynthesizedClips::Get("hammerLoop"), true);
  mixer->PlayLoop(SynthesizedClips::Get("hammerLoop"));
  for (int i = 0; i < 3; ++i) mixer->PlayOneShot(SynthesizedClips::Get("checkout"), 1.0f);
  EXPECT_TRUE(mixer->IsMusicPlaying());
  EXPECT_TRUE(mixer->IsLoopPlaying());
  EXPECT_EQ(mixer->playingOneShotCount(), 3);
  // More one-shots than channels: the oldest give way, nothing fails.
  for (int i = 0; i < 2 * SdlMixerBackend::kChannelCount; ++i)
    mixer->PlayOneShot(SynthesizedClips::Get("click"), 0.5f);
  // Music and the loop keep one channel each, so one-shots can fill the count less 2, however many
  // are asked for.
  EXPECT_EQ(mixer->playingOneShotCount(), SdlMixerBackend::kChannelCount - 2);
  EXPECT_TRUE(mixer->IsMusicPlaying());
  mixer->StopOneShots();
  mixer->StopLoop();
  mixer->StopMusic();
  EXPECT_EQ(mixer->playingOneShotCount(), 0);
  EXPECT_FALSE(mixer->IsLoopPlaying());
  EXPECT_FALSE(mixer->IsMusicPlaying());
  // The mixer must be destroyed before Open can succeed again.
  mixer.reset();
  EXPECT_NE(SdlMixerBackend::Open(&error), nullptr) << "the device is free again";
}

}  // namespace
}  // namespace engine
