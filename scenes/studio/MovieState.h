#pragma once
// The studio's sections of the state dump for the objective line, the
// tutorial, the recorder, the recordings list and the player.

namespace scenes {

void RegisterMovieState();

}  // namespace scenes
