/*
 * Maps each staff kind to fixed text; the views point at string literals, so they stay valid for
 * the whole run.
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
  return "None";
}

}  // namespace game
