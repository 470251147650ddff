#pragma once
// The camera recorder: the pictures a camera renders, encoded into an MP4 file
// (H.264, yuv420p, constant frame rate, index first) on a worker thread.
//
//   engine::RecorderSettings settings;                  // 640 x 360, 30 fps, 10 Mbit/s, 2 s keyframes
//   settings.clock = engine::RecorderClock::GameTime;   // tests and scenarios; play keeps RealTime
//   auto recorder = std::make_unique<engine::VideoRecorder>(settings, recordingsFolder);
//   auto feed = std::make_unique<engine::CameraFeed>(*recorder, movieCamera);   // CameraFeed.h
//   ... frames pass: every picture the camera renders is committed ...
//   feed.reset();                                       // no more pictures
//   recorder->Finish([](const engine::RecordingResult& r) {   // returns at once
//     if (r.ok) Move(r.path, destination); else engine::Log::Error(...);   // on the main loop
//   });
//
// Frames are taken by their time stamps: file frame k shows the last picture
// committed at or before k / frameRate after the first one. A 60 fps game fills
// a 30 fps file with every other picture; a slow frame repeats the picture
// before it, so the file lasts as long as the recording did.
//
// The main loop never waits for the encoder: pictures are read back without
// stalling (CameraFeed) and handed over through a bounded queue. When the
// encoder falls behind, a picture is dropped (its frames show the one before,
// so the length still holds), a warning is logged and stats().dropped counts it.
// On the game's clock (RecorderClock::GameTime) nothing is dropped: the world
// does not run in real time there, so Commit waits for room instead, and every
// run writes the same file. Finish waits there for the file too, and its
// result comes at the next frame's Posted stage, so a world on the fixed frame
// clock plays the same frames in every run.
//
// The file is written in `folder` under a temporary name that does not end in
// ".mp4", and is complete when the result reports it: moving it to its final
// name is a rename on one file system. Every failure (folder not writable,
// disk full, encoder refused) comes back as ok = false with the reason in
// `error`, also logged; the partial file is removed.
//
// Threads: all calls on the main thread. The result callback runs on the main
// loop (stage Posted), never on the worker, and may destroy the recorder. Destroying a recorder whose result
// has not arrived (finished or not) stops its worker and deletes its file; the
// callback then never runs.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Image.h"
#include "engine/core/Ref.h"
#include "engine/media/RecorderSettings.h"

namespace engine {

// Why a recording has no file, in the words a player can act on.
enum class RecordingFailure {
  None,
  FolderNotWritable,  // the file cannot be created or written there
  DiskFull,           // no room left for it
  NoPicture,          // the camera gave no picture before the end
  Encoder,            // the encoder refused or failed
};

struct RecordingResult {
  bool ok = false;
  std::string path;   // the finished file, when ok
  std::string error;  // why not, otherwise
  RecordingFailure failure = RecordingFailure::None;
};

// The failure a system error number stands for when writing a file.
RecordingFailure FailureOfSystemError(int error);

struct RecorderStats {
  int committed = 0;  // pictures handed to the recorder
  int encoded = 0;    // frames written to the file so far
  int dropped = 0;    // pictures the full queue turned away
};

class VideoRecorder : public Trackable {
 public:
  VideoRecorder(RecorderSettings settings, std::string folder);
  ~VideoRecorder();
  VideoRecorder(const VideoRecorder&) = delete;
  VideoRecorder& operator=(const VideoRecorder&) = delete;

  const RecorderSettings& settings() const { return settings_; }
  // The clock of the settings, in seconds.
  double Now() const;
  // Seconds of the file so far: from the first picture to Now(); 0 before it.
  double Elapsed() const;

  // A picture of the settings' size (RGBA8) taken at `time` seconds of Now()'s
  // clock. CameraFeed calls it; call it yourself to record pictures of your own.
  // Ignored after Finish, or when the size is wrong (logged once).
  void Commit(std::shared_ptr<const Image> picture, double time, bool bottomRowFirst = false);

  // Whether a picture taken at `time` would show in the file. Always on the
  // real clock; on the game's clock with a fixed frame time, not when the next
  // frame's picture replaces it before the file takes one (a 60 fps world fills
  // a 30 fps file with every other picture), so it need not be drawn at all.
  bool WantsPictureAt(double time) const;

  // Ends the recording at Now(): returns at once (on the game's clock, once
  // the file is written). `done` runs on the main loop with the finished file
  // or the error. Only the first call counts.
  void Finish(std::function<void(const RecordingResult&)> done = {});
  bool isFinishing() const { return finishing_; }
  // Set once the result has arrived on the main loop.
  const std::optional<RecordingResult>& result() const { return result_; }

  RecorderStats stats() const;
  // The temporary file being written.
  const std::string& partialPath() const { return partialPath_; }

  // Opens and closes the encoder once on a worker, writing in `folder` (the
  // game's own data folder, so nothing is left in the system's temporary
  // folder), and leaves no file, so that the first real recording does not
  // pay for the encoder's start. Leftovers of a warm-up killed earlier are
  // removed first, with a log line each. `done` (optional) runs on the main loop.
  static void WarmUp(const std::string& folder,
                     std::function<void(bool ok, const std::string& error)> done = {});

  // Temporary files in `folder` that recorders of processes no longer running
  // left behind (a kill during a save). They may be complete movies: the
  // caller decides, with VideoDecoder, whether to keep or remove each.
  static std::vector<std::string> Leftovers(const std::string& folder);

 private:
  struct Worker;
  void Deliver();
  void Queue(std::shared_ptr<const Image> picture, bool bottomRowFirst, int frames);

  RecorderSettings settings_;
  std::string partialPath_;
  std::shared_ptr<Worker> worker_;
  std::shared_ptr<bool> alive_;
  std::function<void(const RecordingResult&)> done_;
  std::optional<RecordingResult> result_;
  bool finishing_ = false;
  bool warnedSize_ = false;
  // Frames of the file taken so far, and the picture that fills the next ones.
  double startTime_ = 0;
  long long framesTaken_ = 0;
  std::shared_ptr<const Image> current_;
  bool currentBottomRowFirst_ = false;
  int committed_ = 0;
  int dropped_ = 0;
};

}  // namespace engine
