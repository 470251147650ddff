/*
 * Builds coloured primitives for scenes out of three steps: Node creates and places the object,
 * Draw gives it a mesh and material, and AddShape gives it a box for collision. Block and Rounded
 * use all three, Cylinder and Sphere are drawn only, and Volume has a shape but no mesh. The scene
 * owns the results; callers get references.
 */
#include "scenes/kit/Props.h"

#include "engine/physics/BoxShape.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace scenes::props {

// Takes the colour from Material::Hex, so props and materials read the same number alike, then
// replaces its alpha.
glm::vec4 Hex(uint32_t rgb, float alpha) {
  glm::vec4 c = engine::Material::Hex(rgb).color;
  c.a = alpha;
  return c;
}

// Position and rotation are local: relative to the parent when there is one, otherwise to the
// world.
SceneObject& Node(engine::Scene& scene, const std::string& name, glm::vec3 position, SceneObject* parent,
                  glm::vec3 eulerDegrees) {
  SceneObject& o = scene.CreateObject(name, parent ? &parent->transform() : nullptr);
  o.transform().SetLocalPosition(position);
  o.transform().SetLocalEulerAngles(eulerDegrees);
  return o;
}

void Draw(SceneObject& object, const engine::MeshShape& shape, glm::vec4 color) {
  object.AddComponent<engine::MeshRenderer>(shape, engine::Material::Colored(color));
}

// The box is centred on the object's origin. Collide::None adds no component at all, while Trigger
// and Solid differ only in the isTrigger flag.
static void AddShape(SceneObject& o, glm::vec3 size, Collide collide) {
  if (collide == Collide::None) return;
  auto& shape = o.AddComponent<engine::BoxShape>(glm::vec3(0), size);
  shape.isTrigger = collide == Collide::Trigger;
}

// The size goes into the mesh and the shape, not into the transform's scale, so children placed
// under a block are not stretched by it.
SceneObject& Block(engine::Scene& scene, const std::string& name, glm::vec3 position, glm::vec3 size,
                   glm::vec4 color, Collide collide, SceneObject* parent) {
  SceneObject& o = Node(scene, name, position, parent);
  Draw(o, engine::MeshShape::Cube(size), color);
  AddShape(o, size, collide);
  return o;
}

// Only the drawn mesh is rounded; the collision shape is the full box, with sharp corners.
SceneObject& Rounded(engine::Scene& scene, const std::string& name, glm::vec3 position, glm::vec3 size,
                     glm::vec4 color, float corner, Collide collide, SceneObject* parent) {
  SceneObject& o = Node(scene, name, position, parent);
  Draw(o, engine::MeshShape::RoundedBox(size, corner), color);
  AddShape(o, size, collide);
  return o;
}

SceneObject& Cylinder(engine::Scene& scene, const std::string& name, glm::vec3 position, float radius, float height,
                      glm::vec4 color, SceneObject* parent) {
  SceneObject& o = Node(scene, name, position, parent);
  Draw(o, engine::MeshShape::Cylinder(radius, height, 12), color);
  return o;
}

SceneObject& Sphere(engine::Scene& scene, const std::string& name, glm::vec3 position, float radius, glm::vec4 color,
                    SceneObject* parent) {
  SceneObject& o = Node(scene, name, position, parent);
  Draw(o, engine::MeshShape::Sphere(radius, 12), color);
  return o;
}

SceneObject& Volume(engine::Scene& scene, const std::string& name, glm::vec3 position, glm::vec3 size,
                    SceneObject* parent) {
  SceneObject& o = Node(scene, name, position, parent);
  AddShape(o, size, Collide::Trigger);
  return o;
}

}  // namespace scenes::props
