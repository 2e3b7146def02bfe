/*
 * Uploads engine meshes to the GPU on first use and keeps them until the cache is destroyed. Get()
 * builds a mesh's vertex and index buffers and records their layout in a vertex array, with
 * per-instance attributes enabled but not yet pointed at data. To draw, bind that vertex array,
 * call BindInstances() for the batch, then issue the instanced draw.
 */
#include "platform/sdl/GpuMeshes.h"

#include <cstddef>


#include "platform/sdl/Shaders.h"

namespace platform {
namespace {

// With a buffer bound, GL reads the pointer argument as a byte offset into it.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

// GpuMesh holds plain GL names, so they are released here, with the context still current.
GpuMeshes::~GpuMeshes() {
  for (auto& [key, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertexBuffer);
    glDeleteBuffers(1, &m.indexBuffer);
  }
}

const GpuMesh& GpuMeshes::Get(engine::MeshId id) {
  if (auto it = meshes_.find(id); it != meshes_.end()) return it->second;

  const engine::MeshData data = engine::BuildMesh(id);
  GpuMesh m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(engine::MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glGenBuffers(1, &m.indexBuffer);
  // The vertex array remembers this binding, so it must be bound first and unbound before the
  // index buffer is. Indices are 16-bit, so draws must use GL_UNSIGNED_SHORT.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  m.indexCount = static_cast<GLsizei>(data.indices.size());

  const auto stride = static_cast<GLsizei>(sizeof(engine::MeshVertex));
  glEnableVertexAttribArray(Attrib::POSITION);
  glVertexAttribPointer(Attrib::POSITION, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(engine::MeshVertex, position)));
  glEnableVertexAttribArray(Attrib::NORMAL);
  glVertexAttribPointer(Attrib::NORMAL, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(engine::MeshVertex, normal)));
  glEnableVertexAttribArray(Attrib::UV);
  glVertexAttribPointer(Attrib::UV, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(engine::MeshVertex, uv)));
  // Eight slots cover four model columns, one extra vector and three normal columns. A divisor of
  // 1 advances them once per instance instead of once per vertex.
  for (GLuint i = 0; i < 8; ++i) {
    glEnableVertexAttribArray(Attrib::MODEL0 + i);
    glVertexAttribDivisor(Attrib::MODEL0 + i, 1);
  }
  glBindVertexArray(0);
  return meshes_.emplace(id, m).first->second;
}

// Writes into whichever vertex array is bound, so bind the mesh's first. `offset` is where the
// batch starts in bytes, which lets several batches share one buffer; instance k is read from
// offset + k * stride.
void GpuMeshes::BindInstances(GLuint buffer, size_t offset) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
  for (GLuint i = 0; i < 4; ++i)
    glVertexAttribPointer(Attrib::MODEL0 + i, 4, GL_FLOAT, GL_FALSE, stride, Offset(offset + i * sizeof(glm::vec4)));
  glVertexAttribPointer(Attrib::EXTRA, 4, GL_FLOAT, GL_FALSE, stride, Offset(offset + offsetof(InstanceData, extra)));
  // Normal columns are spaced as vec4s but read as three floats: column 2 starts 32 bytes in, and
  // the last 4 of each 16 bytes are skipped.
  for (GLuint i = 0; i < 3; ++i)
    glVertexAttribPointer(Attrib::NORMAL0 + i, 3, GL_FLOAT, GL_FALSE, stride,
                          Offset(offset + offsetof(InstanceData, normal) + i * sizeof(glm::vec4)));
}

}  // namespace platform
