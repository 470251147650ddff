#pragma once
// Draws a mesh with a material at its object's transform, for every camera whose
// culling mask holds the object's layer.
//
//   auto& r = object.AddComponent<engine::MeshRenderer>(engine::MeshShape::Cube({1, 2, 1}),
//                                                      engine::Material::Hex(0x3366cc));
//   r.isVisible = false;  // skipped by every camera, still enabled
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  MeshRenderer() : MeshRenderer(MeshShape{}) {}
  explicit MeshRenderer(const MeshShape& shape, Material material = {});

  Material material;
  bool castShadows = true;
  bool isVisible = true;

  const MeshShape& shape() const { return shape_; }
  void SetShape(const MeshShape& shape);
  // A mesh built by hand (FinishMesh it first); shape() no longer describes it.
  void SetMesh(std::shared_ptr<const Mesh> mesh);
  const std::shared_ptr<const Mesh>& mesh() const { return mesh_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  MeshShape shape_;
  std::shared_ptr<const Mesh> mesh_;
};

}  // namespace engine
