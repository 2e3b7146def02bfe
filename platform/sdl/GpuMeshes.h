// GpuMeshes: the built-in primitive meshes on the GPU, uploaded on first use per MeshId.
//
//   const GpuMesh& mesh = meshes.Get(item.mesh);
//   glBindVertexArray(mesh.vao);
//   GpuMeshes::BindInstances(instanceBuffer, firstInstance * sizeof(InstanceData));
//   glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, count);
//
// The meshes keep their shared, smooth vertex normals; the faceted low-poly look is made in
// the fragment shader from each triangle's own plane, so vertices are shared and few.
#pragma once

#include <cstdint>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"

namespace platform {

/// What each drawn instance carries besides its mesh (see Attrib in Shaders.h).
struct InstanceData {
  glm::mat4 localToWorld{1.0f};
  glm::vec4 extra{1.0f, 0.0f, 0.0f, 0.0f};  // x: receives shadows
  glm::vec4 normal[3]{};                    // xyz: columns of the normal matrix
};

struct GpuMesh {
  GLuint vao = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  GLsizei indexCount = 0;
};

class GpuMeshes {
 public:
  GpuMeshes() = default;
  ~GpuMeshes();
  GpuMeshes(const GpuMeshes&) = delete;
  GpuMeshes& operator=(const GpuMeshes&) = delete;

  const GpuMesh& Get(engine::MeshId id);
  /// Points the per-instance attributes of the bound `mesh` VAO at `buffer` from `offset`
  /// bytes on (ES 3.0 has no base instance, so each batch moves the pointers instead).
  static void BindInstances(GLuint buffer, size_t offset);

 private:
  std::unordered_map<engine::MeshId, GpuMesh> meshes_;
};

}  // namespace platform
