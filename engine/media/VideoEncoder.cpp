/*
 * Turns RGBA pictures into an MP4 file with constant-rate H.264 video and, if asked for, a silent
 * AAC track. Open sets up the file, the encoders and the muxer, and must succeed before Write and
 * Close. Write converts a picture to YUV and sends it to the encoder; Drain moves finished packets
 * into the muxer, whose bytes reach the disk through FileSink. Close flushes both encoders before
 * it completes the file. Impl holds the FFmpeg objects shared by these steps, and the first error
 * recorded blocks further writing.
 */
#include "engine/media/VideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
#include <libswscale/swscale.h>
}
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "engine/media/FfmpegError.h"

namespace engine {

namespace {

// FFmpeg 7 made the buffer of a custom writer const.
#if LIBAVFORMAT_VERSION_MAJOR >= 61
using WriteBuffer = const uint8_t*;
#else
using WriteBuffer = uint8_t*;
#endif

// The file behind the muxer: our own writes, so that a byte limit can stand
// in for a full disk and every write error is seen.
struct FileSink {
  int fd = -1;
  int64_t limit = 0;  // 0: none
  // position is where the next byte lands, size the furthest end reached; they differ once the
  // muxer seeks back to rewrite earlier bytes.
  int64_t position = 0, size = 0;
  int error = 0;  // errno of the first failed write

  static int WritePacket(void* opaque, WriteBuffer buf, int length) {
    auto* s = static_cast<FileSink*>(opaque);
    // The first failure sticks: later writes fail with the same errno, so no data lands behind a
    // gap.
    if (s->error) return AVERROR(s->error);
    // The block is refused whole. With a limit of 1000 and position 900, 100 bytes pass and 101
    // fail with nothing written.
    if (s->limit > 0 && s->position + length > s->limit) {
      s->error = ENOSPC;
      return AVERROR(ENOSPC);
    }
    int done = 0;
    while (done < length) {
      ssize_t n = ::write(s->fd, buf + done, static_cast<size_t>(length - done));
      if (n < 0 && errno == EINTR) continue;
      // A write of 0 bytes sets no errno, so it is reported as EIO; going round again could loop
      // forever.
      if (n <= 0) {
        s->error = n < 0 ? errno : EIO;
        return AVERROR(s->error);
      }
      done += static_cast<int>(n);
    }
    s->position += length;
    s->size = std::max(s->size, s->position);
    return length;
  }

  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* s = static_cast<FileSink*>(opaque);
    // AVSEEK_SIZE is a question, not a move: it must leave position alone. AVSEEK_FORCE below is
    // FFmpeg's own flag and is masked off because lseek does not know it.
    if (whence & AVSEEK_SIZE) return s->size;
    off_t at = ::lseek(s->fd, offset, whence & ~AVSEEK_FORCE);
    if (at < 0) return AVERROR(errno);
    s->position = at;
    return at;
  }
};

}  // namespace

const char* const VideoEncoder::kX264Params = "scenecut=0:b-pyramid=none";

struct VideoEncoder::Impl {
  RecorderSettings settings;
  FileSink sink;
  AVFormatContext* format = nullptr;
  AVIOContext* io = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scale = nullptr;
  int64_t nextPts = 0;
  // The audio track, when the settings ask for one: silence as long as the video.
  AVCodecContext* audio = nullptr;
  AVStream* audioStream = nullptr;
  AVFrame* silence = nullptr;
  int64_t audioPts = 0;
  bool headerWritten = false;
  bool closed = false;

  // Also runs after an Open that failed halfway, so members may still be null. It writes no
  // trailer; that is left to Close.
  ~Impl() {
    sws_freeContext(scale);
    av_frame_free(&silence);
    avcodec_free_context(&audio);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (io) {
      // Freed through io rather than the pointer Open allocated, because FFmpeg may have replaced
      // the buffer since. The format's pb is cleared afterwards, as it pointed to the same freed
      // context.
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
    if (format) format->pb = nullptr;
    avformat_free_context(format);
    if (sink.fd >= 0) ::close(sink.fd);
  }
};

VideoEncoder::VideoEncoder() = default;
VideoEncoder::~VideoEncoder() = default;

// Keeps the first message, since later failures are usually its consequences. Returning false lets
// callers write `return Fail(...)`.
bool VideoEncoder::Fail(std::string message) {
  if (error_.empty()) error_ = std::move(message);
  return false;
}

bool VideoEncoder::Open(const RecorderSettings& s, const std::string& path) {
  if (impl_) return Fail("the encoder is already open");
  QuietFfmpeg();
  // Set before the checks, so even a failed Open uses up this encoder; another attempt needs a new
  // object.
  impl_ = std::make_unique<Impl>();
  Impl& e = *impl_;
  e.settings = s;
  // yuv420p stores colour at half the width and height, hence the even sizes.
  if (s.width < 2 || s.height < 2 || s.width % 2 || s.height % 2 || s.width > 8192 || s.height > 8192)
    return Fail(
        fmt::format("a video of {} x {} cannot be encoded (even sizes from 2 to 8192)", s.width, s.height));
  if (s.frameRate < 1 || s.frameRate > 240)
    return Fail(fmt::format("a frame rate of {} is out of range (1..240)", s.frameRate));
  if (s.videoBitRate <= 0) return Fail(fmt::format("a video bit rate of {} is not positive", s.videoBitRate));
  bool withAudio = s.audioSampleRate > 0 && s.audioChannels > 0;
  if (withAudio && (s.audioSampleRate > 192000 || s.audioChannels > 8 || s.audioBitRate <= 0))
    return Fail(fmt::format("audio of {} Hz, {} channels, {} bit/s cannot be encoded", s.audioSampleRate,
                            s.audioChannels, s.audioBitRate));

  const AVCodec* h264 = avcodec_find_encoder_by_name("libx264");
  if (!h264) return Fail("this FFmpeg has no H.264 encoder (libx264)");
  const AVOutputFormat* mp4 = av_guess_format("mp4", nullptr, nullptr);
  if (!mp4) return Fail("this FFmpeg has no MP4 writer");

  e.sink.fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (e.sink.fd < 0) {
    systemError_ = errno;
    return Fail(fmt::format("cannot create '{}': {}", path, std::strerror(errno)));
  }
  e.sink.limit = s.maxFileBytes;

  // The path is passed although writes go through the sink: with faststart the muxer reopens the
  // file by this name to read back the data it shifts.
  int rc = avformat_alloc_output_context2(&e.format, mp4, nullptr, path.c_str());
  if (rc < 0 || !e.format) return Fail(fmt::format("cannot start an MP4 file: {}", AvError(rc)));
  constexpr int kIoBuffer = 1 << 16;
  auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBuffer));
  // FFmpeg keeps the address of the sink, which stays valid because Impl lives on the heap and is
  // not moved.
  e.io = avio_alloc_context(buffer, kIoBuffer, 1, &e.sink, nullptr, &FileSink::WritePacket, &FileSink::Seek);
  if (!e.io) {
    av_free(buffer);
    return Fail("out of memory");
  }
  // The MP4 muxer must go back to fill in sizes and place the index, so it needs to know that the
  // sink can seek.
  e.io->seekable = AVIO_SEEKABLE_NORMAL;
  e.format->pb = e.io;
  e.format->flags |= AVFMT_FLAG_CUSTOM_IO;

  e.codec = avcodec_alloc_context3(h264);
  e.codec->width = s.width;
  e.codec->height = s.height;
  // One tick is one frame, so a pts is simply the frame number: at 30 frames per second, pts 45 is
  // 1.5 s.
  e.codec->time_base = {1, s.frameRate};
  e.codec->framerate = {s.frameRate, 1};
  e.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  e.codec->bit_rate = s.videoBitRate;
  // 2.0 s at 30 frames per second gives 60, so keyframes fall on frames 0, 60, 120. Minimum and
  // maximum distance are set alike to keep that grid; an interval rounding to 0 becomes 1, a
  // keyframe on every frame.
  int gop = std::max(1, static_cast<int>(std::lround(s.keyframeInterval * s.frameRate)));
  e.codec->gop_size = gop;
  e.codec->keyint_min = gop;
  e.codec->thread_count = std::max(1, s.threads);
  // MP4 keeps the codec's parameter sets in its header, so the encoder must supply them there. The
  // flag has to be set before avcodec_open2.
  if (e.format->oformat->flags & AVFMT_GLOBALHEADER) e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  av_opt_set(e.codec->priv_data, "preset", s.preset.c_str(), 0);
  if (!s.tune.empty()) av_opt_set(e.codec->priv_data, "tune", s.tune.c_str(), 0);
  // Keyframes exactly every interval: seeking lands on a known grid, and a
  // scene cut never adds one. No B-frame is a reference, so that a seek
  // decodes only the keyframe and the P-frames on its way.
  av_opt_set(e.codec->priv_data, "x264-params", kX264Params, 0);
  rc = avcodec_open2(e.codec, h264, nullptr);
  if (rc < 0) return Fail(fmt::format("the H.264 encoder does not open: {}", AvError(rc)));

  e.stream = avformat_new_stream(e.format, nullptr);
  if (!e.stream) return Fail("out of memory");
  e.stream->time_base = e.codec->time_base;
  e.stream->avg_frame_rate = {s.frameRate, 1};
  avcodec_parameters_from_context(e.stream->codecpar, e.codec);
  // The audio stream must exist before the header is written, because the header fixes the set of
  // tracks.
  if (withAudio && !OpenAudio()) return false;

  AVDictionary* options = nullptr;
  // The index goes first, so that a player can start before reading the end.
  av_dict_set(&options, "movflags", "+faststart", 0);
  rc = avformat_write_header(e.format, &options);
  av_dict_free(&options);
  if (rc < 0) {
    systemError_ = e.sink.error;
    return Fail(fmt::format("cannot write '{}': {}", path, AvError(rc)));
  }
  e.headerWritten = true;

  e.frame = av_frame_alloc();
  e.packet = av_packet_alloc();
  e.frame->format = AV_PIX_FMT_YUV420P;
  e.frame->width = s.width;
  e.frame->height = s.height;
  if (!e.frame || !e.packet || av_frame_get_buffer(e.frame, 0) < 0) return Fail("out of memory");
  e.scale = sws_getContext(s.width, s.height, AV_PIX_FMT_RGBA, s.width, s.height, AV_PIX_FMT_YUV420P,
                           SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!e.scale) return Fail("no colour conversion from RGBA to yuv420p");
  return true;
}

bool VideoEncoder::OpenAudio() {
  Impl& e = *impl_;
  const RecorderSettings& s = e.settings;
  const AVCodec* aac = avcodec_find_encoder(AV_CODEC_ID_AAC);
  if (!aac) return Fail("this FFmpeg has no AAC encoder");
  e.audio = avcodec_alloc_context3(aac);
  e.audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
  e.audio->sample_rate = s.audioSampleRate;
  av_channel_layout_default(&e.audio->ch_layout, s.audioChannels);
  e.audio->bit_rate = s.audioBitRate;
  e.audio->time_base = {1, s.audioSampleRate};
  if (e.format->oformat->flags & AVFMT_GLOBALHEADER) e.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  int rc = avcodec_open2(e.audio, aac, nullptr);
  if (rc < 0) return Fail(fmt::format("the AAC encoder does not open: {}", AvError(rc)));
  e.audioStream = avformat_new_stream(e.format, nullptr);
  if (!e.audioStream) return Fail("out of memory");
  e.audioStream->time_base = e.audio->time_base;
  avcodec_parameters_from_context(e.audioStream->codecpar, e.audio);
  e.silence = av_frame_alloc();
  if (!e.silence) return Fail("out of memory");
  e.silence->format = e.audio->sample_fmt;
  // A frame_size of 0 means that the encoder accepts any length, so 1024 is then free to choose.
  e.silence->nb_samples = e.audio->frame_size > 0 ? e.audio->frame_size : 1024;
  e.silence->sample_rate = e.audio->sample_rate;
  av_channel_layout_copy(&e.silence->ch_layout, &e.audio->ch_layout);
  if (av_frame_get_buffer(e.silence, 0) < 0) return Fail("out of memory");
  av_samples_set_silence(e.silence->data, 0, e.silence->nb_samples, s.audioChannels, e.audio->sample_fmt);
  return true;
}

// Sends whole blocks until the audio reaches the video's length, so it may overshoot by less than
// one block. For 30 frames at 30 per second and 48000 Hz, 48000 samples are due; blocks of 1024
// stop at the 47th, at 48128. Later calls continue from audioPts. With flush the encoder is ended
// as well, and takes no more frames.
bool VideoEncoder::AudioUpTo(int64_t videoFrames, bool flush) {
  Impl& e = *impl_;
  if (!e.audio) return true;
  int64_t due = videoFrames * e.settings.audioSampleRate / e.settings.frameRate;
  while (e.audioPts < due) {
    // The encoder may still hold a reference to the last block's buffer; this gives the frame a
    // buffer of its own before it is filled again.
    if (av_frame_make_writable(e.silence) < 0) return Fail("out of memory");
    av_samples_set_silence(e.silence->data, 0, e.silence->nb_samples, e.settings.audioChannels,
                           e.audio->sample_fmt);
    e.silence->pts = e.audioPts;
    e.audioPts += e.silence->nb_samples;
    int rc = avcodec_send_frame(e.audio, e.silence);
    if (rc < 0) return Fail(fmt::format("the AAC encoder refused a frame: {}", AvError(rc)));
    if (!Drain(true)) return false;
  }
  if (flush) {
    avcodec_send_frame(e.audio, nullptr);
    return Drain(true);
  }
  return true;
}

// Must follow each frame sent, or the encoder's output fills up and it refuses input. EAGAIN means
// that it wants more frames first, EOF that a flush is complete; both are normal ends.
bool VideoEncoder::Drain(bool audio) {
  Impl& e = *impl_;
  AVCodecContext* codec = audio ? e.audio : e.codec;
  AVStream* stream = audio ? e.audioStream : e.stream;
  for (;;) {
    int rc = avcodec_receive_packet(codec, e.packet);
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
    if (rc < 0) return Fail(fmt::format("the {} encoder failed: {}", audio ? "AAC" : "H.264", AvError(rc)));
    // The muxer may have changed the stream's time base when the header was written. If it chose
    // 1/15360 for 30 frames per second, pts 3 becomes 1536.
    av_packet_rescale_ts(e.packet, codec->time_base, stream->time_base);
    e.packet->stream_index = stream->index;
    rc = av_interleaved_write_frame(e.format, e.packet);
    // The muxer buffers and interleaves packets, so a disk error may belong to earlier data; the
    // sink's errno is checked too and gives the more exact message.
    if (rc < 0 || e.sink.error) {
      systemError_ = e.sink.error;
      return Fail(fmt::format("writing the video failed: {}",
                              e.sink.error ? std::strerror(e.sink.error) : AvError(rc)));
    }
  }
}

bool VideoEncoder::Write(const uint8_t* rgba, bool bottomRowFirst, int count) {
  if (!impl_ || !impl_->headerWritten || impl_->closed || !error_.empty())
    return Fail("the encoder is not open");
  Impl& e = *impl_;
  // The encoder may still be reading the previous picture from this buffer, so it must not be
  // overwritten in place.
  if (av_frame_make_writable(e.frame) < 0) return Fail("out of memory");
  int stride = e.settings.width * 4;
  const uint8_t* src[1] = {rgba};
  int srcStride[1] = {stride};
  if (bottomRowFirst) {
    // The last row first, walking up: the picture comes out the right way up.
    src[0] = rgba + static_cast<size_t>(stride) * (e.settings.height - 1);
    srcStride[0] = -stride;
  }
  sws_scale(e.scale, src, srcStride, 0, e.settings.height, e.frame->data, e.frame->linesize);
  // The picture is converted once and sent count times under successive numbers: a count of 3 at
  // 30 frames per second holds it for 0.1 s.
  for (int i = 0; i < count; ++i) {
    e.frame->pts = e.nextPts++;
    int rc = avcodec_send_frame(e.codec, e.frame);
    if (rc < 0) return Fail(fmt::format("the H.264 encoder refused a frame: {}", AvError(rc)));
    if (!Drain()) return false;
    ++framesWritten_;
  }
  return AudioUpTo(framesWritten_, false);
}

bool VideoEncoder::Close() {
  if (!impl_ || !impl_->headerWritten) return Fail(error_.empty() ? "the encoder is not open" : error_);
  Impl& e = *impl_;
  if (e.closed) return error_.empty();
  // Set before the work, so that a failed Close is not tried again; a second call just repeats the
  // outcome.
  e.closed = true;
  if (!error_.empty()) return false;
  // A null frame starts the flush: the encoder hands out the frames it held back. Both encoders
  // must be empty before the trailer, which completes the index.
  avcodec_send_frame(e.codec, nullptr);
  if (!Drain() || !AudioUpTo(framesWritten_, true)) return false;
  int rc = av_write_trailer(e.format);
  if (rc < 0 || e.sink.error) {
    systemError_ = e.sink.error;
    return Fail(fmt::format("finishing the video failed: {}",
                            e.sink.error ? std::strerror(e.sink.error) : AvError(rc)));
  }
  // Forces the data to disk so that late write errors show up here. EINVAL means that this kind of
  // file cannot be synced, which is no failure.
  if (::fsync(e.sink.fd) != 0 && errno != EINVAL) {
    systemError_ = errno;
    return Fail(fmt::format("finishing the video failed: {}", std::strerror(errno)));
  }
  if (::close(e.sink.fd) != 0) {
    systemError_ = errno;
    // Linux releases the descriptor even when close fails, so Impl's destructor must not close
    // that number again: it may already belong to another file.
    e.sink.fd = -1;
    return Fail(fmt::format("finishing the video failed: {}", std::strerror(errno)));
  }
  e.sink.fd = -1;
  return true;
}

}  // namespace engine
