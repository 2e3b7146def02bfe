// Built-in meshes: every MeshRenderer draws one of a few primitives, generated here on the
// CPU so the platform renderer only uploads them once per MeshId.
//
//   MeshId id = MeshIdOf(PrimitiveMesh::ROUNDED_BOX, 0.15f);   // the same id on every run
//   MeshData data = BuildMesh(id);                              // upload once, draw many
//
// Sizes before the transform's scale (metres), all centred on the origin as in common
// editors: BOX and ROUNDED_BOX 1 x 1 x 1; SPHERE diameter 1; CAPSULE and CYLINDER diameter 1
// and height 2 along y; CONE height 1 along y (apex up) with a base of diameter 1; PLANE
// 1 x 1 in x-z facing +y; QUAD 1 x 1 in x-y facing -z (towards a camera looking along +z).
//
// Front faces are counter-clockwise on screen through Camera's matrices (OpenGL's default);
// a renderer with a mirroring transform (negative determinant) must flip the front face,
// which DrawItem::mirrored says.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Geometry.h"

namespace engine {

enum class PrimitiveMesh : uint8_t { BOX, SPHERE, CAPSULE, CYLINDER, CONE, PLANE, QUAD, ROUNDED_BOX };

/// A stable name for one generated mesh: the primitive plus its parameters. 0 means none.
using MeshId = uint32_t;

struct MeshKey {
  PrimitiveMesh primitive = PrimitiveMesh::BOX;
  /// ROUNDED_BOX only: radius of the rounded edges, metres before scale, 0..0.5
  /// (kept to the nearest millimetre in the id).
  float cornerRadius = 0.0f;
};

MeshId MeshIdOf(PrimitiveMesh primitive, float cornerRadius = 0.0f);
inline MeshId MeshIdOf(const MeshKey& key) { return MeshIdOf(key.primitive, key.cornerRadius); }
/// The key an id was made from (an id of 0 gives a BOX key).
MeshKey MeshKeyOf(MeshId id);

/// The local box each primitive fills (before scale).
Bounds PrimitiveBounds(PrimitiveMesh primitive);

struct MeshVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit length, outwards
  glm::vec2 uv{0.0f};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint16_t> indices;  // triangles, three per face
  Bounds bounds;
};

MeshData BuildMesh(const MeshKey& key);
inline MeshData BuildMesh(MeshId id) { return BuildMesh(MeshKeyOf(id)); }

}  // namespace engine
