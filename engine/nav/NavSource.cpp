#include "engine/nav/NavSource.h"

#include "engine/core/Runtime.h"
#include "engine/nav/NavMesh.h"

namespace engine {

// Creating the service here, while the scene builder runs, makes sure it is
// listening when the built scene is announced, so the bake happens on load.
NavSource::NavSource() {
  if (Runtime::HasCurrent()) Runtime::Current().Get<NavMesh>();
}

NavSource::NavSource(glm::vec3 c, glm::vec3 s) : NavSource() {
  center = c;
  size = s;
}

void NavSource::OnEnable() {
  if (Runtime::HasCurrent()) Runtime::Current().Get<NavMesh>().SourceEnabled(*this);
}

void NavSource::OnDisable() {
  if (!Runtime::HasCurrent()) return;
  if (NavMesh* mesh = Runtime::Current().Find<NavMesh>()) mesh->SourceDisabled(*this);
}

}  // namespace engine
