/*
 * Keeps one process-wide table of 32 layer names and turns names into indices and masks.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[5] = "UI";
    return n;
  }();
  return names;
}
}  // namespace

void Layers::Define(int layer, std::string name) {
  if (layer >= 0 && layer < 32) Names()[layer] = std::move(name);
}

int Layers::NameToLayer(std::string_view name) {
  // Empty slots are skipped, so an empty name gives -1; when two layers share a name, the lower
  // index wins.
  for (int i = 0; i < 32; ++i)
    if (!Names()[i].empty() && Names()[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return "";
  return Names()[layer];
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (auto n : names) {
    int l = NameToLayer(n);
    // With the starting names, "Default" and "UI" give 1 | 32 = 33.
    if (l >= 0) mask |= 1u << l;
  }
  return mask;
}

}  // namespace engine
