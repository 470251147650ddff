#pragma once
// Low-poly props for scene builders: coloured primitives with optional
// collision shapes, placed in metres.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"

namespace scenes::props {

using engine::SceneObject;

enum class Collide { None, Solid, Trigger };

glm::vec4 Hex(uint32_t rgb, float alpha = 1.0f);

// An empty object, optionally under a parent.
SceneObject& Node(engine::Scene& scene, const std::string& name, glm::vec3 position,
                  SceneObject* parent = nullptr, glm::vec3 eulerDegrees = glm::vec3(0));

// A box of this size centred at position (local to the parent).
SceneObject& Block(engine::Scene& scene, const std::string& name, glm::vec3 position, glm::vec3 size,
                   glm::vec4 color, Collide collide = Collide::Solid, SceneObject* parent = nullptr);
SceneObject& Rounded(engine::Scene& scene, const std::string& name, glm::vec3 position, glm::vec3 size,
                     glm::vec4 color, float corner, Collide collide = Collide::Solid, SceneObject* parent = nullptr);
SceneObject& Cylinder(engine::Scene& scene, const std::string& name, glm::vec3 position, float radius, float height,
                      glm::vec4 color, SceneObject* parent = nullptr);
SceneObject& Sphere(engine::Scene& scene, const std::string& name, glm::vec3 position, float radius, glm::vec4 color,
                    SceneObject* parent = nullptr);
// Adds a drawn mesh to an existing object.
void Draw(SceneObject& object, const engine::MeshShape& shape, glm::vec4 color);
// An invisible volume.
SceneObject& Volume(engine::Scene& scene, const std::string& name, glm::vec3 position, glm::vec3 size,
                    SceneObject* parent = nullptr);

}  // namespace scenes::props
