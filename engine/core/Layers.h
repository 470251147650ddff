#pragma once
// Layers 0-31 by name. "Default" is 0 and "UI" is 5; a game names the rest
// once at start-up. A mask has bit n set for layer n.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static void Define(int layer, std::string name);
  // -1 for a name that is not defined.
  static int NameToLayer(std::string_view name);
  static std::string LayerToName(int layer);
  // Names that are not defined add nothing.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
  static constexpr uint32_t kEverything = 0xffffffffu;
};

}  // namespace engine
