#pragma once
// Builds Detour navigation mesh data from boxes with Recast. Internal to the
// nav folder; NavMesh.cpp is its only user.
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace engine::nav_detail {

// Eight world-space corners; bit 0 of the index picks +x, bit 1 +y, bit 2 +z.
struct Box {
  glm::vec3 corners[8];
};

struct BakeResult {
  unsigned char* data = nullptr;  // owned by the caller (dtFree), or by the mesh it is given to
  int size = 0;
  int polygons = 0;
  std::string error;  // set when data is null
};

BakeResult BakeBoxes(const std::vector<Box>& floors, const std::vector<Box>& obstacles,
                     const NavBakeSettings& settings);

}  // namespace engine::nav_detail
