#pragma once
// PNG files to and from Images (RGBA8, top row first).
#include <memory>
#include <string>

#include "engine/core/Image.h"

namespace engine {

// False with a logged error when the file cannot be written; the folder is created.
bool SavePng(const Image& image, const std::string& path);
// Null with a logged error when the file cannot be read.
std::shared_ptr<Image> LoadPng(const std::string& path);

}  // namespace engine
