#pragma once
// The video player: plays a file by path into a picture that a UI image and a
// 3D material can both show, at the file's own rate in game time.
//
//   auto player = std::make_unique<engine::VideoPlayer>(path);
//   screen.texture = player->texture();          // ui::Image, or a Material's texture
//   player->Prepare([&](bool ok, const std::string& error) {   // on the main loop
//     if (!ok) { engine::Log::Error(error); return; }
//     lengthLabel = Format(player->duration());
//     player->Play();
//   });
//   player->SetFrame(75);                         // exact: the picture shows frame 75
//   int at = player->frame();                     // where playback is
//
// Prepare() reads the header on a worker thread and reports prepared or failed
// (with the reason, also logged) on the main loop; the figures below are 0
// until then. The same worker then decodes a few frames ahead of the play
// position. Play, Pause, SetFrame and Prepare may be called before the header
// is in: they take effect once it is. Playback advances with the world's
// scaled time (a paused game pauses the video) and stops at the last frame.
//
// frame() is the frame at the play position; shownFrame() is the one the
// picture holds (it catches up once the worker has decoded it, a frame or so
// later, longer after a seek: decoding runs forward from the keyframe before).
// On a fixed frame clock (tests, scenarios) the world runs faster than real
// time, so there each frame waits for its picture (and the first for the
// header): every run shows the same.
//
// Threads: every call on the main thread. Destroying a player stops its worker
// at once, mid-decode or not.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Image.h"
#include "engine/core/Ref.h"
#include "engine/media/VideoDecoder.h"

namespace engine {

class VideoPlayer : public Trackable {
 public:
  explicit VideoPlayer(std::string path);
  ~VideoPlayer() override;
  VideoPlayer(const VideoPlayer&) = delete;
  VideoPlayer& operator=(const VideoPlayer&) = delete;

  const std::string& path() const { return path_; }

  // Starts reading the header; `done` runs on the main loop and may destroy
  // the player. Only the first call counts.
  void Prepare(std::function<void(bool ok, const std::string& error)> done = {});
  bool isPrepared() const { return prepared_; }
  bool hasFailed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  double duration() const { return info_.duration; }
  int frameCount() const { return info_.frameCount; }
  double frameRate() const { return info_.frameRate; }
  int width() const { return info_.width; }
  int height() const { return info_.height; }

  void Play();
  void Pause();
  bool isPlaying() const { return playing_; }
  bool isLooping = false;  // at the end, go on from frame 0

  int frame() const;
  // Seeks to exactly this frame (clamped to the file's frames).
  void SetFrame(int index);
  int shownFrame() const { return shownFrame_; }

  // The current picture, the same Image for the player's life (black until
  // the first frame is decoded).
  const std::shared_ptr<Image>& texture() const { return texture_; }

  // Moves playback on by `seconds` and takes the decoded pictures that are
  // due. The media system calls it every frame; call it yourself without a world.
  void Advance(float seconds);

 private:
  struct Worker;
  void OnPrepared(bool ok, const std::string& error, const VideoInfo& info);
  void Take();
  void Request(int index);

  std::string path_;
  std::shared_ptr<Worker> worker_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::weak_ptr<std::vector<VideoPlayer*>> list_;
  std::function<void(bool, const std::string&)> done_;
  std::shared_ptr<Image> texture_;
  VideoInfo info_;
  bool preparing_ = false, prepared_ = false;
  std::string error_;
  bool playing_ = false;
  bool wantsPlay_ = false;
  double position_ = 0;  // seconds into the file
  int requested_ = 0;    // the frame the worker was last sent to
  int shownFrame_ = -1;
};

}  // namespace engine
