/*
 * Reads a video's header data and one shrunken middle frame, either inside the call or on a media
 * system worker. ProbeVideo chooses between the two, ReadVideoProbe does the decoding and Shrink
 * scales the frame. A single atomic flag, shared by the ticket and the queued work, carries
 * cancellation across threads.
 */
#include "engine/media/VideoProbe.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/media/MediaSystem.h"

namespace engine {

namespace {

// A box filter: every picture pixel is the mean of the frame pixels it covers.
std::shared_ptr<Image> Shrink(const std::vector<uint8_t>& rgba, int width, int height, int maxWidth) {
  // Width must be at least 1: it is the clamp's upper bound and a divisor. A 1920 x 1080 frame
  // with maxWidth 192 gives 192 x 108; a narrower frame is never enlarged.
  const int w = std::clamp(maxWidth, 1, width);
  const int h = std::max(1, static_cast<int>(static_cast<long long>(height) * w / width));
  auto picture = std::make_shared<Image>();
  picture->width = w;
  picture->height = h;
  picture->name = "video probe";
  picture->rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y) {
    const int y0 = y * height / h, y1 = std::max(y0 + 1, (y + 1) * height / h);
    for (int x = 0; x < w; ++x) {
      // Neighbouring spans share their edge, so no column is skipped or counted twice: 5 columns
      // into 2 gives 0-1 and 2-4.
      const int x0 = x * width / w, x1 = std::max(x0 + 1, (x + 1) * width / w);
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx)
          for (int c = 0; c < 4; ++c) sum[c] += rgba[(static_cast<size_t>(sy) * width + sx) * 4 + c];
      const unsigned n = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      for (int c = 0; c < 4; ++c)
        picture->rgba[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>(sum[c] / n);
    }
  }
  return picture;
}

}  // namespace

VideoProbeResult ReadVideoProbe(const std::string& path, int pictureWidth, const std::atomic<bool>* stop) {
  VideoProbeResult result;
  VideoDecoder decoder;
  if (!decoder.Open(path, stop)) {
    result.error = decoder.error();
    return result;
  }
  result.ok = true;
  result.info = decoder.info();
  std::vector<uint8_t> rgba;
  int index = 0;
  // A failure here leaves ok true, so the caller still gets the info, with a null picture.
  if (decoder.Seek(result.info.frameCount / 2) && decoder.Next(rgba, index))
    result.picture = Shrink(rgba, result.info.width, result.info.height, pictureWidth);
  else if (!decoder.error().empty())
    Log::Warning(fmt::format("No picture of {}: {}", path, decoder.error()));
  return result;
}

ProbeTicket ProbeVideo(std::string path, std::function<void(const VideoProbeResult&)> done,
                       int pictureWidth) {
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  MediaSystem* system = MediaSystem::Current();
  std::shared_ptr<MainThreadQueue> mainLoop = MainLoopQueue();
  if (!system || !mainLoop) {
    // Here done runs before the caller holds the ticket, so it cannot be cancelled.
    VideoProbeResult result = ReadVideoProbe(path, pictureWidth);
    if (done) done(result);
    return ProbeTicket(cancelled);
  }
  system->QueueProbe([path = std::move(path), done = std::move(done), pictureWidth, cancelled, mainLoop] {
    if (cancelled->load()) return;
    auto result = std::make_shared<VideoProbeResult>(ReadVideoProbe(path, pictureWidth, cancelled.get()));
    if (cancelled->load()) return;
    // The ticket may be cancelled between posting and running, hence one more check on the main
    // loop.
    mainLoop->Post([done, result, cancelled] {
      if (!cancelled->load() && done) done(*result);
    });
  });
  return ProbeTicket(cancelled);
}

}  // namespace engine
