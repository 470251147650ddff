/*
 * Gives each staff kind its fixed name and hire title, as views of string literals that stay valid
 * for the whole run.
 */
#include "game/studio/staff/StaffType.h"

namespace game {

std::string_view StaffTypeName(StaffType type) {
  switch (type) {
    case StaffType::Actor:
      return "Actor";
    case StaffType::Director:
      return "Director";
    case StaffType::Writer:
      return "Writer";
    case StaffType::Production:
      return "Production";
    case StaffType::None:
      break;
  }
  // None lands here; with no default case, a compiler can warn about a kind left out.
  return "None";
}

std::string_view HireTitle(StaffType type) {
  switch (type) {
    case StaffType::Actor:
      return "Hire an actor";
    case StaffType::Director:
      return "Hire a director";
    case StaffType::Writer:
      return "Hire a writer";
    case StaffType::Production:
      return "Hire a production team";
    case StaffType::None:
      break;
  }
  return "Hire a laborer";
}

}  // namespace game
