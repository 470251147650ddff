/*
 * Writes and reads PNG files through stb, always with four bytes per pixel in memory. Both
 * functions log a failure and report it through their return value.
 */
#include "engine/render/ImageFile.h"

#include <filesystem>

#include "engine/core/Log.h"

// The stb implementations stay private to this file.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

bool SavePng(const Image& image, const std::string& path) {
  // The cast makes the product a size_t, so large pictures do not overflow int.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() < static_cast<size_t>(image.width) * image.height * 4) {
    Log::Error("Cannot write '{}': the picture is empty", path);
    return false;
  }
  std::error_code ec;
  auto folder = std::filesystem::path(path).parent_path();
  // ec is not checked: if the folder cannot be made, the write below fails and is logged. A bare
  // file name has no folder to make.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    Log::Error("Cannot write '{}'", path);
    return false;
  }
  return true;
}

std::shared_ptr<Image> LoadPng(const std::string& path) {
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds; channels receives the file's own count.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!data) {
    Log::Error("Cannot read '{}': {}", path, stbi_failure_reason() ? stbi_failure_reason() : "unknown error");
    return nullptr;
  }
  auto img = std::make_shared<Image>();
  img->width = w;
  img->height = h;
  img->rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
  img->name = std::filesystem::path(path).filename().string();
  stbi_image_free(data);
  return img;
}

}  // namespace engine
