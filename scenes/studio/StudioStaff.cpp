#include "scenes/studio/StudioParts.h"

namespace scenes::studio {

// The staff rooms, candidate rows and detail panel come here.
void BuildStaff(Studio& studio) {
  (void)studio;
}

}  // namespace scenes::studio
