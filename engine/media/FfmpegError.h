#pragma once
// FFmpeg's error codes as text (only for this folder's sources).
extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}
#include <mutex>
#include <string>

namespace engine {

inline std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// FFmpeg's own console chatter off: every failure comes back as our error text.
inline void QuietFfmpeg() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
}

}  // namespace engine
