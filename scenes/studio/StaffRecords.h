#pragma once
// The studio's staff records, authored in staff.json beside this file.
#include "game/studio/staff/StaffCatalogue.h"
#include "game/studio/staff/StaffManager.h"

namespace scenes::studio {

game::StaffCatalogue AuthoredStaffCatalogue();
// Gives the hire panel its four lists.
void FillStaffLists(game::StaffManager& manager, const game::StaffCatalogue& catalogue);

}  // namespace scenes::studio
