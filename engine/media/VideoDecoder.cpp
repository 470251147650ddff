/*
 * Demuxes and decodes one video stream with FFmpeg and converts its pictures to RGBA at the size
 * Open found. After a successful Open, Next takes pictures from the codec and feeds it packets
 * when it runs dry. Seek just repositions the file and sets skipUntil; the decoding up to the
 * wanted frame happens in the following Next. Frame indices are computed from time stamps rather
 * than counted, so they hold after a jump. The first error stays in error_ and makes later Next
 * and Seek calls fail.
 */
#include "engine/media/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/media/FfmpegError.h"

namespace engine {

struct VideoDecoder::Impl {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  // Borrowed from format, which frees it.
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scale = nullptr;
  // Time stamp of frame 0, in ticks of the stream's time base.
  int64_t startPts = 0;
  int skipUntil = 0;  // frames before this one are decoded but not handed out
  bool draining = false;
  std::string path;

  ~Impl() {
    // These calls accept null, so an Open that failed halfway is cleaned up the same way.
    sws_freeContext(scale);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }

  // Rounds to the nearest frame, as time stamps need not fall exactly on the frame grid. With a
  // time base of 1/15360, startPts 0 and 30 fps, pts 1024 is 0.0667 s and so frame 2.
  int IndexOf(int64_t pts, double fps) const {
    double seconds = static_cast<double>(pts - startPts) * av_q2d(stream->time_base);
    return static_cast<int>(std::llround(seconds * fps));
  }
};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

// Keeps the first message, the one nearest the cause, and returns false so that callers can return
// its result directly.
bool VideoDecoder::Fail(std::string message) {
  if (error_.empty()) error_ = std::move(message);
  return false;
}

namespace {
// FFmpeg polls this during blocking reads; 1 makes the read give up. Without a stop flag it
// reports 0.
int Interrupt(void* opaque) {
  const auto* stop = static_cast<const std::atomic<bool>*>(opaque);
  return stop && stop->load() ? 1 : 0;
}
}  // namespace

bool VideoDecoder::Open(const std::string& path, const std::atomic<bool>* stop) {
  namespace fs = std::filesystem;
  if (impl_) return Fail("the decoder is already open");
  QuietFfmpeg();
  std::error_code ec;
  fs::file_status status = fs::status(path, ec);
  if (path.empty()) return Fail("no video file was given");
  if (!fs::exists(status)) return Fail(fmt::format("'{}' does not exist", path));
  if (fs::is_directory(status)) return Fail(fmt::format("'{}' is a folder, not a video file", path));
  if (!fs::is_regular_file(status)) return Fail(fmt::format("'{}' is not a regular file", path));
  uintmax_t size = fs::file_size(path, ec);
  if (ec) return Fail(fmt::format("'{}' cannot be read: {}", path, ec.message()));
  if (size == 0) return Fail(fmt::format("'{}' is empty", path));

  impl_ = std::make_unique<Impl>();
  Impl& d = *impl_;
  d.path = path;
  d.format = avformat_alloc_context();
  // Set before opening, so that the open itself can be stopped. FFmpeg keeps the pointer and polls
  // it in the reads of Next and Seek too, so the flag must outlive the decoder. The const_cast
  // just fits the void* of the callback; Interrupt reads it as const again.
  d.format->interrupt_callback = {&Interrupt, const_cast<std::atomic<bool>*>(stop)};
  // On failure this frees the context and sets d.format to null, so ~Impl does not free it twice.
  int rc = avformat_open_input(&d.format, path.c_str(), nullptr, nullptr);
  if (rc < 0) return Fail(fmt::format("'{}' is not a video file FFmpeg can read: {}", path, AvError(rc)));
  rc = avformat_find_stream_info(d.format, nullptr);
  if (rc < 0) return Fail(fmt::format("'{}' cannot be read: {}", path, AvError(rc)));
  int index = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) return Fail(fmt::format("'{}' has no video stream", path));
  d.stream = d.format->streams[index];
  const AVCodec* codec = avcodec_find_decoder(d.stream->codecpar->codec_id);
  if (!codec) return Fail(fmt::format("'{}' is in a video format this game cannot decode", path));
  d.codec = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(d.codec, d.stream->codecpar);
  // One thread: the player's worker is the decoder, and the game keeps its other core.
  d.codec->thread_count = 1;
  rc = avcodec_open2(d.codec, codec, nullptr);
  if (rc < 0) return Fail(fmt::format("'{}' cannot be decoded: {}", path, AvError(rc)));
  if (d.codec->width <= 0 || d.codec->height <= 0)
    return Fail(fmt::format("'{}' has pictures of no size", path));

  // An MP4 cut off in the middle still has its index (it comes first), but
  // the index points past the end of the file.
  if (int n = avformat_index_get_entries_count(d.stream); n > 0) {
    // pos + size is the first byte after the entry's data: a last entry at 9,000,000 with 50,000
    // bytes needs a file of 9,050,000, and one of 4,000,000 is refused here instead of failing in
    // mid-play.
    const AVIndexEntry* last = avformat_index_get_entry(d.stream, n - 1);
    if (last && static_cast<uintmax_t>(last->pos + last->size) > size)
      return Fail(
          fmt::format("'{}' is cut off: it has {} of its {} bytes", path, size, last->pos + last->size));
  }

  d.startPts = d.stream->start_time != AV_NOPTS_VALUE ? d.stream->start_time : 0;
  AVRational rate = av_guess_frame_rate(d.format, d.stream, nullptr);
  info_.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
  if (info_.frameRate <= 0) return Fail(fmt::format("'{}' has no frame rate", path));
  // The stream's own duration is preferred, in its time base; the container's, in units of
  // AV_TIME_BASE, stands in when the stream has none.
  if (d.stream->duration != AV_NOPTS_VALUE && d.stream->duration > 0)
    info_.duration = static_cast<double>(d.stream->duration) * av_q2d(d.stream->time_base);
  else if (d.format->duration > 0)
    info_.duration = static_cast<double>(d.format->duration) / AV_TIME_BASE;
  // Not all containers store a frame count; nb_frames is then 0 and the count is estimated: 2.5 s
  // at 30 fps gives 75.
  info_.frameCount = d.stream->nb_frames > 0
                         ? static_cast<int>(d.stream->nb_frames)
                         : static_cast<int>(std::llround(info_.duration * info_.frameRate));
  if (info_.frameCount <= 0) return Fail(fmt::format("'{}' has no frames", path));
  info_.width = d.codec->width;
  info_.height = d.codec->height;

  d.frame = av_frame_alloc();
  d.packet = av_packet_alloc();
  if (!d.frame || !d.packet) return Fail("out of memory");
  return true;
}

// Asks the codec for a finished picture before reading more, because one packet may yield none and
// a later one several. rgba and index are changed only when the result is true.
bool VideoDecoder::Next(std::vector<uint8_t>& rgba, int& index) {
  if (!impl_ || !impl_->frame || !error_.empty())
    return Fail(error_.empty() ? "the decoder is not open" : error_);
  Impl& d = *impl_;
  for (;;) {
    int rc = avcodec_receive_frame(d.codec, d.frame);
    if (rc == 0) {
      int64_t pts =
          d.frame->best_effort_timestamp != AV_NOPTS_VALUE ? d.frame->best_effort_timestamp : d.frame->pts;
      int at = d.IndexOf(pts, info_.frameRate);
      // A seek to frame 100 that lands on a keyframe at 60 drops 60 to 99 here, before the cost of
      // the colour conversion.
      if (at < d.skipUntil) continue;
      // The context is reused until the picture's size or format changes in mid-stream. The output
      // keeps the size in info_, so the caller's buffer layout stays the same.
      d.scale = sws_getCachedContext(d.scale, d.frame->width, d.frame->height,
                                     static_cast<AVPixelFormat>(d.frame->format), info_.width, info_.height,
                                     AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
      if (!d.scale) return Fail(fmt::format("'{}': no colour conversion to RGBA", d.path));
      rgba.resize(static_cast<size_t>(info_.width) * info_.height * 4);
      uint8_t* dst[1] = {rgba.data()};
      int dstStride[1] = {info_.width * 4};
      sws_scale(d.scale, d.frame->data, d.frame->linesize, 0, d.frame->height, dst, dstStride);
      index = at;
      return true;
    }
    if (rc == AVERROR_EOF) {
      atEnd_ = true;
      return false;
    }
    if (rc != AVERROR(EAGAIN)) return Fail(fmt::format("'{}' cannot be decoded: {}", d.path, AvError(rc)));
    if (d.draining) {
      atEnd_ = true;
      return false;
    }
    rc = av_read_frame(d.format, d.packet);
    if (rc == AVERROR_EOF) {
      // The null packet below tells the codec that no input follows, so it releases the pictures
      // it still holds; the loop goes on receiving them until AVERROR_EOF.
      d.draining = true;
      avcodec_send_packet(d.codec, nullptr);
      continue;
    }
    if (rc < 0) return Fail(fmt::format("'{}' cannot be read: {}", d.path, AvError(rc)));
    if (d.packet->stream_index == d.stream->index) {
      // On the way to a seek's frame, pictures nothing refers to are not decoded at all.
      bool before =
          d.packet->pts != AV_NOPTS_VALUE && d.IndexOf(d.packet->pts, info_.frameRate) < d.skipUntil;
      // The wanted frame may depend on reference pictures before it, so just the non-reference
      // ones are skipped. Set for each packet, so that full decoding resumes at skipUntil.
      d.codec->skip_frame = before ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
      rc = avcodec_send_packet(d.codec, d.packet);
      // A damaged packet is passed over and decoding goes on with the next one; other errors end
      // it.
      if (rc < 0 && rc != AVERROR_INVALIDDATA) {
        av_packet_unref(d.packet);
        return Fail(fmt::format("'{}' cannot be decoded: {}", d.path, AvError(rc)));
      }
    }
    // Packets of other streams end here too; each av_read_frame hands out data that must be
    // released.
    av_packet_unref(d.packet);
  }
}

bool VideoDecoder::Seek(int index) {
  if (!impl_ || !impl_->frame || !error_.empty())
    return Fail(error_.empty() ? "the decoder is not open" : error_);
  Impl& d = *impl_;
  // Open guarantees at least one frame, so the range is valid: of 300 frames, -5 becomes 0 and 500
  // becomes 299.
  index = std::clamp(index, 0, info_.frameCount - 1);
  double seconds = index / info_.frameRate;
  // The inverse of IndexOf: frame 45 at 30 fps is 1.5 s, or 23040 ticks of 1/15360 s after
  // startPts.
  auto ts = d.startPts + static_cast<int64_t>(std::llround(seconds / av_q2d(d.stream->time_base)));
  int rc = av_seek_frame(d.format, d.stream->index, ts, AVSEEK_FLAG_BACKWARD);
  if (rc < 0) return Fail(fmt::format("'{}': cannot seek to frame {}: {}", d.path, index, AvError(rc)));
  // Drops pictures left from the old position, and lets a codec that was already drained accept
  // packets again.
  avcodec_flush_buffers(d.codec);
  d.skipUntil = index;
  d.draining = false;
  atEnd_ = false;
  return true;
}

}  // namespace engine
