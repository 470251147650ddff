#pragma once

namespace game {

// None stands for laborers.
enum class StaffType { None = 0, Actor = 1, Director = 2, Writer = 3, Production = 4 };

}  // namespace game
