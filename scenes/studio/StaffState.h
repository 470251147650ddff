#pragma once
// The studio staff's sections of the state dump:
//   studio.rooms  by kind ("Writer", ...): lit, and who stands in it (hired, or dropped there)
//   studio.cast   the cast actor's name, or null
//   studio.staff  the kind being hired, the detail panel (shown and its lines), and
//                 the candidates on the lot by kind (waiting, leaving)

namespace scenes {

void RegisterStaffState();

}  // namespace scenes
