// Every bad input and fault the media folder meets: a clear error in the log
// and in the caller's result, no crash, no hang, no thread or file left.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>

#include "engine/media/VideoPlayer.h"
#include "engine/media/VideoRecorder.h"
#include "tests/engine/media/MediaTestKit.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is flushed and closed before the function returns and the
// reader sees all of it. Zero bytes inside the string are written too, as its length is used.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A second of silence as a WAV file: FFmpeg reads it, and it has no video stream.
std::string SilentWav() {
  // WAV numbers are little-endian, so the lowest byte goes first: 36 + 16000 = 16036 = 0x3EA4
  // becomes A4 3E 00 00. The braces build the string from a list of characters, which keeps the
  // zeros.
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  // One second of 16-bit mono: 8000 samples of 2 bytes, 16000 in all. The 36 added in the RIFF
  // size covers the header bytes after that field: 4 for WAVE, 24 for the format chunk and 8 for
  // the data chunk's head.
  uint32_t rate = 8000, bytes = rate * 2;
  return "RIFF" + u32(36 + bytes) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) + u32(rate * 2) +
         u16(2) + u16(16) + "data" + u32(bytes) + std::string(bytes, '\0');
}

struct PlayerFault {
  const char* name;
  std::function<void(const fs::path&)> make;  // puts the bad input at the path
  const char* says;                           // part of the error
};

class PlayerFaults : public ::testing::TestWithParam<PlayerFault> {};

// The reason must arrive both in the callback and in the world's log. Play is called before the
// outcome is known, and the failure has to cancel it.
TEST_P(PlayerFaults, PrepareFailsWithAClearReason) {
  testing::TestWorld world;
  fs::path folder = testing::MakeTempFolder("pp-bad");
  fs::path path = folder / "Movie_1.mp4";
  GetParam().make(path);
  VideoPlayer player(path.string());
  // ok starts as true, so the check below passes only if the callback really delivered false.
  bool reported = false, ok = true;
  std::string error;
  player.Prepare([&](bool success, const std::string& why) {
    reported = true;
    ok = success;
    error = why;
  });
  player.Play();
  ASSERT_TRUE(world.RunUntil([&] { return reported; }, 5.0f));
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
  EXPECT_TRUE(player.hasFailed());
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.frameCount(), 0);
  EXPECT_TRUE(world.log().ContainsSubstring(GetParam().says));
  // The game goes on, and so do calls on the failed player.
  player.SetFrame(10);
  world.Step(3);
  fs::remove_all(folder);
}

// The last argument turns each name into the test's suffix, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Player, PlayerFaults,
    ::testing::Values(PlayerFault{"Missing", [](const fs::path&) {}, "does not exist"},
                      PlayerFault{"Empty", [](const fs::path& p) { WriteBytes(p, ""); }, "is empty"},
                      PlayerFault{"RandomBytes",
                                  [](const fs::path& p) {
                                    // The fixed seed gives the same 64 KiB in every run; the cast
                                    // keeps the low 8 bits of each number.
                                    std::mt19937 random(5);
                                    std::string bytes(64 * 1024, '\0');
                                    for (char& c : bytes) c = static_cast<char>(random());
                                    WriteBytes(p, bytes);
                                  },
                                  "is not a video file"},
                      PlayerFault{"CutOffInTheMiddle",
                                  [](const fs::path& p) {
                                    // Small pictures keep the encoding of this throwaway movie
                                    // short.
                                    RecorderSettings small;
                                    small.width = 96;
                                    small.height = 64;
                                    // ASSERT_TRUE needs a function returning void, which this
                                    // lambda is; a failure leaves the lambda only.
                                    ASSERT_TRUE(testing::WriteMovie(p.string(), 60, small));
                                    // Starts as a valid movie, so the first half is genuine data
                                    // and only the end is lost.
                                    fs::resize_file(p, fs::file_size(p) / 2);
                                  },
                                  "is cut off"},
                      PlayerFault{"FolderNamedLikeAMovie", [](const fs::path& p) { fs::create_directory(p); },
                                  "is a folder"},
                      PlayerFault{"NoVideoStream", [](const fs::path& p) { WriteBytes(p, SilentWav()); },
                                  "has no video stream"}),
    [](const auto& info) { return std::string(info.param.name); });

// The last two fields have defaults, so a case names them only when the picture count or the frame
// rate is itself the fault.
struct RecorderFault {
  const char* name;
  std::function<fs::path(const fs::path&)> folder;  // the destination, from a fresh temporary folder
  int64_t maxFileBytes;                             // stands in for a disk that fills
  const char* says;
  RecordingFailure failure;
  int pictures = 60;
  int frameRate = 30;
};

class RecorderFaults : public ::testing::TestWithParam<RecorderFault> {};

// Pictures keep being committed even if the recording has already failed; the error is collected
// through Finish. The destination is made first, since the recorder is given its path on
// construction.
TEST_P(RecorderFaults, FinishReportsTheErrorAndRemovesThePartialFile) {
  testing::TestWorld world;
  fs::path temp = testing::MakeTempFolder("pp-bad");
  fs::path folder = GetParam().folder(temp);
  RecorderSettings s;
  s.clock = RecorderClock::GameTime;
  s.maxFileBytes = GetParam().maxFileBytes;
  s.frameRate = GetParam().frameRate;
  VideoRecorder recorder(s, folder.string());
  for (int i = 0; i < GetParam().pictures; ++i) {
    // The largest number is 59 * 7 = 413, which fits the 9 bits a picture can carry. The world
    // steps after each commit, so on the game's clock every picture gets a later time.
    recorder.Commit(testing::NumberedPicture(s.width, s.height, i * 7), recorder.Now());
    world.Step();
  }
  // Filled by the callback while WaitFor steps the world, so it must outlive that wait.
  std::optional<RecordingResult> got;
  recorder.Finish([&](const RecordingResult& r) { got = r; });
  ASSERT_TRUE(testing::WaitFor(world, [&] { return got.has_value(); }));
  EXPECT_FALSE(got->ok);
  EXPECT_TRUE(got->path.empty());
  EXPECT_NE(got->error.find(GetParam().says), std::string::npos) << got->error;
  EXPECT_EQ(got->failure, GetParam().failure);
  EXPECT_TRUE(world.log().ContainsSubstring(GetParam().says));
  EXPECT_FALSE(fs::exists(recorder.partialPath()));
  world.Step(3);
  fs::remove_all(temp);
}

// The first three texts are the system's own messages for a missing path, a path through a
// non-folder and a full disk. The 6000-byte limit is far less than a disk would hold, so the third
// case needs no real full disk.
INSTANTIATE_TEST_SUITE_P(
    Recorder, RecorderFaults,
    ::testing::Values(RecorderFault{"FolderMissing", [](const fs::path& t) { return t / "nowhere"; }, 0,
                                    "No such file or directory", RecordingFailure::FolderNotWritable},
                      RecorderFault{"FolderIsAFile",
                                    [](const fs::path& t) {
                                      // A plain file takes the place of the folder, so nothing can
                                      // be created beneath it.
                                      WriteBytes(t / "Recordings", "x");
                                      return t / "Recordings";
                                    },
                                    0, "Not a directory", RecordingFailure::FolderNotWritable},
                      RecorderFault{"DiskFillsWhileWriting", [](const fs::path& t) { return t; }, 6000,
                                    "No space left on device", RecordingFailure::DiskFull},
                      RecorderFault{"NothingRecorded", [](const fs::path& t) { return t; }, 0,
                                    "no picture was recorded", RecordingFailure::NoPicture, 0},
                      RecorderFault{"EncoderRefuses", [](const fs::path& t) { return t; }, 0,
                                    "frame rate of 0 is out of range", RecordingFailure::Encoder, 60, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
