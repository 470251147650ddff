#pragma once
// The kinds of studio hire; None stands for laborers.
#include <string_view>

namespace game {

enum class StaffType { None = 0, Actor = 1, Director = 2, Writer = 3, Production = 4 };

// "None", "Actor", "Director", "Writer", "Production".
std::string_view StaffTypeName(StaffType type);
// The hire panel's title: "Hire a laborer", "Hire a writer", ...
std::string_view HireTitle(StaffType type);

}  // namespace game
