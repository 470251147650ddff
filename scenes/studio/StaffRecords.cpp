/*
 * Parses the built-in staff JSON text into a catalogue and assigns the catalogue's four lists to a
 * hire manager, replacing whatever lists it held.
 */
#include "scenes/studio/StaffRecords.h"

namespace scenes::studio {

extern const char* const kStaffJson;

game::StaffCatalogue AuthoredStaffCatalogue() {
  return game::StaffCatalogue::FromJson(kStaffJson);
}

void FillStaffLists(game::StaffManager& manager, const game::StaffCatalogue& catalogue) {
  manager.actorStaffList = catalogue.actors;
  manager.directorStaffList = catalogue.directors;
  manager.writerStaffList = catalogue.writers;
  manager.productionStaffList = catalogue.productionTeams;
}

}  // namespace scenes::studio
