#include "engine/nav/NavObstacle.h"

#include "engine/core/Runtime.h"
#include "engine/nav/NavMesh.h"

namespace engine {

// Creating the service here, while the scene builder runs, makes sure it is
// listening when the built scene is announced, so the bake happens on load.
NavObstacle::NavObstacle() {
  if (Runtime::HasCurrent()) Runtime::Current().Get<NavMesh>();
}

NavObstacle::NavObstacle(glm::vec3 c, glm::vec3 s) : NavObstacle() {
  center = c;
  size = s;
}

void NavObstacle::OnEnable() {
  if (Runtime::HasCurrent()) Runtime::Current().Get<NavMesh>().SourceChanged(bakedGeneration_, true);
}

void NavObstacle::OnDisable() {
  if (!Runtime::HasCurrent()) return;
  if (NavMesh* mesh = Runtime::Current().Find<NavMesh>()) mesh->SourceChanged(bakedGeneration_, false);
}

}  // namespace engine
