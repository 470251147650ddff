#pragma once
// PNG files written off the main loop: a picture handed over is written on a
// thread of its own, under a temporary name that is renamed when complete, so
// a reader never sees half a file. The result comes back on the main loop
// (on a fixed frame clock the file is written at once, and the result comes
// at the next frame).
// A Runtime service; the world joins its writers when it goes.
//
//   if (auto* writer = engine::ImageWriter::Current())
//     writer->SavePng(picture, "Recordings/Movie_3.png", [](bool ok) { ... });
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Image.h"

namespace engine {

class Runtime;

class ImageWriter {
 public:
  explicit ImageWriter(Runtime& runtime);
  ~ImageWriter();
  ImageWriter(const ImageWriter&) = delete;
  ImageWriter& operator=(const ImageWriter&) = delete;

  // Null without a running world.
  static ImageWriter* Current();

  // Main thread. `done` (optional) runs on the main loop with whether the
  // file is there; a failure is also logged.
  void SavePng(std::shared_ptr<const Image> image, std::string path, std::function<void(bool ok)> done = {});

 private:
  Runtime& runtime_;
  std::vector<std::thread> writers_;
};

}  // namespace engine
