#pragma once
// "Gameplay": the movie studio's lot of 60 x 40 m seen from above, where
// hired laborers put up the studio's five buildings stage by stage.
#include "engine/core/Scene.h"

namespace scenes {

inline constexpr const char* kStudioScene = "Gameplay";
// The same lot with the first-visit tutorial.
inline constexpr const char* kMovieSetScene = "Movie Set";

void BuildStudio(engine::Scene& scene);
void BuildMovieSet(engine::Scene& scene);

}  // namespace scenes
