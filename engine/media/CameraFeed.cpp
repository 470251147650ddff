#include "engine/media/CameraFeed.h"

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/media/VideoRecorder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTarget.h"

namespace engine {

// What the readbacks in flight need: they may complete after the feed is gone.
struct CameraFeed::Link {
  Ref<VideoRecorder> recorder;  // cleared when the feed stops
};

CameraFeed::CameraFeed(VideoRecorder& recorder, Camera& camera) : link_(std::make_shared<Link>()) {
  link_->recorder = Ref<VideoRecorder>(recorder);
  const RecorderSettings& s = recorder.settings();
  auto own = std::dynamic_pointer_cast<RenderTarget>(camera.targetTexture);
  if (own && own->width() == s.width && own->height() == s.height) {
    target_ = own;
  } else {
    target_ = RenderTarget::Create(s.width, s.height);
    if (RenderSystem* rs = RenderSystem::Current()) captureId_ = rs->AddCapture(camera, target_);
  }
  std::weak_ptr<Link> weak = link_;
  // Headless, a picture the file would not take is neither drawn nor read.
  target_->isPictureWanted = [weak] {
    std::shared_ptr<Link> link = weak.lock();
    return link && link->recorder && link->recorder->WantsPictureAt(link->recorder->Now());
  };
  listenerId_ = target_->rendered.AddListener([weak](RenderTarget& target) {
    std::shared_ptr<Link> link = weak.lock();
    if (!link || !link->recorder) return;
    double time = link->recorder->Now();
    if (!link->recorder->WantsPictureAt(time)) return;
    target.ReadPixelsAsync([weak, time](std::shared_ptr<Image> pixels, bool bottomRowFirst) {
      std::shared_ptr<Link> link = weak.lock();
      if (link && link->recorder && pixels) link->recorder->Commit(std::move(pixels), time, bottomRowFirst);
    });
  });
}

CameraFeed::~CameraFeed() {
  Dispose();
}

void CameraFeed::Dispose() {
  if (!target_) return;
  target_->rendered.RemoveListener(listenerId_);
  target_->isPictureWanted = nullptr;
  RenderSystem* rs = RenderSystem::Current();
  // The pictures drawn so far still belong to the recording.
  if (rs) rs->renderer().FinishReadbacks();
  if (captureId_ && rs) rs->RemoveCapture(captureId_);
  link_->recorder.reset();
  target_.reset();
}

}  // namespace engine
