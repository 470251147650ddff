#include "engine/nav/NavFloor.h"

#include "engine/core/Runtime.h"
#include "engine/nav/NavMesh.h"

namespace engine {

// Creating the service here, while the scene builder runs, makes sure it is
// listening when the built scene is announced, so the bake happens on load.
NavFloor::NavFloor() {
  if (Runtime::HasCurrent()) Runtime::Current().Get<NavMesh>();
}

NavFloor::NavFloor(glm::vec3 c, glm::vec3 s) : NavFloor() {
  center = c;
  size = s;
}

void NavFloor::OnEnable() {
  if (Runtime::HasCurrent()) Runtime::Current().Get<NavMesh>().SourceChanged(bakedGeneration_, true);
}

void NavFloor::OnDisable() {
  if (!Runtime::HasCurrent()) return;
  if (NavMesh* mesh = Runtime::Current().Find<NavMesh>()) mesh->SourceChanged(bakedGeneration_, false);
}

}  // namespace engine
