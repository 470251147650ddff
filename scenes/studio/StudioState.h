#pragma once
// The studio lot's sections of the state dump: the buildings and the one
// under construction, the laborers, the overhead camera and the character
// selection.

namespace scenes {

void RegisterStudioState();

}  // namespace scenes
