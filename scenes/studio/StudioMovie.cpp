#include "scenes/studio/StudioParts.h"

namespace scenes::studio {

// The movie shoot's screens, recorder and recordings list come here.
void BuildMovie(Studio& studio) {
  (void)studio;
}

}  // namespace scenes::studio
