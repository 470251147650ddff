#include "engine/render/ImageWriter.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Runtime.h"
#include "engine/render/ImageFile.h"

namespace engine {

ImageWriter::ImageWriter(Runtime& runtime) : runtime_(runtime) {}

ImageWriter::~ImageWriter() {
  for (std::thread& t : writers_) t.join();
}

ImageWriter* ImageWriter::Current() {
  if (!Runtime::HasCurrent()) return nullptr;
  return &Runtime::Current().Get<ImageWriter>();
}

void ImageWriter::SavePng(std::shared_ptr<const Image> image, std::string path,
                          std::function<void(bool)> done) {
  std::shared_ptr<MainThreadQueue> queue = runtime_.mainThreadQueue();
  auto write = [image = std::move(image), path = std::move(path), done = std::move(done), queue] {
    bool ok = false;
    if (image && image->width > 0 && !image->rgba.empty()) {
      const std::string partial = path + ".part";
      ok = engine::SavePng(*image, partial);
      std::error_code ec;
      if (ok) std::filesystem::rename(partial, path, ec);
      if (ec) {
        Log::Error("The picture could not be written to {}: {}", path, ec.message());
        std::filesystem::remove(partial, ec);
        ok = false;
      }
    }
    if (done) queue->Post([done, ok] { done(ok); });
  };
  // On a fixed frame clock the world runs faster than real time: the file is
  // written now, so that `done` comes at the next frame in every run.
  if (runtime_.settings().fixedDeltaTime > 0)
    write();
  else
    writers_.emplace_back(std::move(write));
}

}  // namespace engine
