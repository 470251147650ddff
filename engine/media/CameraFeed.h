#pragma once
// Films a camera into a VideoRecorder: from its creation until it is disposed,
// every picture the camera renders is committed with its time stamp.
//
//   engine::CameraFeed feed(recorder, movieCamera);
//   ... frames ...
//   feed.Dispose();            // or let it go out of scope; then recorder.Finish(...)
//
// The camera draws into a render target of the recorder's size: its own
// targetTexture when that is a RenderTarget of that size (a studio monitor can
// show the same target), else one the feed adds as a capture of the camera.
// The pictures are read back without waiting for the GPU (the renderer's
// ReadPixelsAsync), so each arrives a frame later with the time it was drawn.
// Headless, the HeadlessRenderer draws the target off screen while a feed reads
// it, only the frames the file takes; with the plain null renderer, or where
// there is no GL, the pictures are the camera's clear colour.
// The highlight outline is never drawn into a render target, so never into a movie.
//
// Main thread only. A feed may outlive its recorder or its camera: it then
// commits nothing.
#include <memory>

#include "engine/core/Ref.h"

namespace engine {

class Camera;
class RenderTarget;
class VideoRecorder;

class CameraFeed {
 public:
  CameraFeed(VideoRecorder& recorder, Camera& camera);
  ~CameraFeed();
  CameraFeed(const CameraFeed&) = delete;
  CameraFeed& operator=(const CameraFeed&) = delete;

  // Stops the pictures; pictures already drawn but still being read back are
  // committed first. Safe to call twice.
  void Dispose();
  bool isDisposed() const { return !target_; }
  // What the camera draws into while the feed runs.
  const std::shared_ptr<RenderTarget>& target() const { return target_; }

 private:
  struct Link;
  std::shared_ptr<Link> link_;
  std::shared_ptr<RenderTarget> target_;
  int captureId_ = 0;
  int listenerId_ = 0;
};

}  // namespace engine
