#include "engine/render/Mesh.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/content/Reflect.h"

namespace engine {
namespace {

[[maybe_unused]] const bool kRegistered = RegisterEnum<PrimitiveMesh>(
    "PrimitiveMesh", {{"BOX", PrimitiveMesh::BOX},
                      {"SPHERE", PrimitiveMesh::SPHERE},
                      {"CAPSULE", PrimitiveMesh::CAPSULE},
                      {"CYLINDER", PrimitiveMesh::CYLINDER},
                      {"CONE", PrimitiveMesh::CONE},
                      {"PLANE", PrimitiveMesh::PLANE},
                      {"QUAD", PrimitiveMesh::QUAD},
                      {"ROUNDED_BOX", PrimitiveMesh::ROUNDED_BOX}});

constexpr int kSlices = 24;  // around the y axis
constexpr int kStacks = 16;  // pole to pole
constexpr int kArcSteps = 4; // per rounded edge of a ROUNDED_BOX
constexpr float kMaxCornerRadius = 0.5f;

class Builder {
 public:
  explicit Builder(MeshData& mesh) : mesh_(mesh) {}

  uint16_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    assert(mesh_.vertices.size() < 65535 && "a built-in mesh outgrew 16-bit indices");
    mesh_.vertices.push_back({p, n, uv});
    return static_cast<uint16_t>(mesh_.vertices.size() - 1);
  }

  /// Adds a triangle turned to face along its vertex normals; zero-area ones (poles) are dropped.
  void Triangle(uint16_t a, uint16_t b, uint16_t c) {
    const MeshVertex& va = mesh_.vertices[a];
    const MeshVertex& vb = mesh_.vertices[b];
    const MeshVertex& vc = mesh_.vertices[c];
    const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(face, face) < 1e-14f) return;
    // In our left-handed world a front face has its plain cross product pointing inwards,
    // which is counter-clockwise on screen once the view flips z for OpenGL.
    if (glm::dot(face, va.normal + vb.normal + vc.normal) > 0.0f) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }

  void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  /// Joins two rows of `columns + 1` vertices each (the first index of each row given).
  void Strip(uint16_t rowA, uint16_t rowB, int columns) {
    for (int j = 0; j < columns; ++j)
      Quad(static_cast<uint16_t>(rowA + j), static_cast<uint16_t>(rowA + j + 1), static_cast<uint16_t>(rowB + j + 1),
           static_cast<uint16_t>(rowB + j));
  }

 private:
  MeshData& mesh_;
};

glm::vec3 Around(float theta) { return {std::cos(theta), 0.0f, std::sin(theta)}; }

void BuildBox(Builder& b) {
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      glm::vec3 n(0.0f), u(0.0f), v(0.0f);
      n[axis] = sign;
      u[(axis + 1) % 3] = 1.0f;
      v[(axis + 2) % 3] = 1.0f;
      const uint16_t first = b.Vertex(0.5f * (n - u - v), n, {0, 0});
      b.Vertex(0.5f * (n + u - v), n, {1, 0});
      b.Vertex(0.5f * (n + u + v), n, {1, 1});
      b.Vertex(0.5f * (n - u + v), n, {0, 1});
      b.Quad(first, first + 1, first + 2, first + 3);
    }
}

/// Rows of a sphere-like surface of radius 0.5: each row is a latitude `phi` (0 at the top)
/// around a centre raised by `lift`. A capsule repeats the equator with two lifts.
void BuildLatheRows(Builder& b, const std::vector<std::pair<float, float>>& rows) {
  uint16_t previous = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto [phi, lift] = rows[i];
    const float v = 1.0f - static_cast<float>(i) / static_cast<float>(rows.size() - 1);
    uint16_t first = 0;
    for (int j = 0; j <= kSlices; ++j) {
      const float theta = glm::two_pi<float>() * static_cast<float>(j) / kSlices;
      const glm::vec3 n = std::sin(phi) * Around(theta) + glm::vec3(0.0f, std::cos(phi), 0.0f);
      const uint16_t index = b.Vertex(0.5f * n + glm::vec3(0.0f, lift, 0.0f), n, {static_cast<float>(j) / kSlices, v});
      if (j == 0) first = index;
    }
    if (i > 0) b.Strip(previous, first, kSlices);
    previous = first;
  }
}

void BuildSphere(Builder& b) {
  std::vector<std::pair<float, float>> rows;
  for (int i = 0; i <= kStacks; ++i) rows.emplace_back(glm::pi<float>() * static_cast<float>(i) / kStacks, 0.0f);
  BuildLatheRows(b, rows);
}

void BuildCapsule(Builder& b) {
  std::vector<std::pair<float, float>> rows;
  for (int i = 0; i <= kStacks / 2; ++i) rows.emplace_back(glm::pi<float>() * static_cast<float>(i) / kStacks, 0.5f);
  for (int i = kStacks / 2; i <= kStacks; ++i) rows.emplace_back(glm::pi<float>() * static_cast<float>(i) / kStacks, -0.5f);
  BuildLatheRows(b, rows);
}

/// A flat disc of radius 0.5 at height y facing `up` (+1) or down (-1).
void BuildDisc(Builder& b, float y, float up) {
  const glm::vec3 n(0.0f, up, 0.0f);
  const uint16_t centre = b.Vertex({0.0f, y, 0.0f}, n, {0.5f, 0.5f});
  for (int j = 0; j <= kSlices; ++j) {
    const glm::vec3 r = Around(glm::two_pi<float>() * static_cast<float>(j) / kSlices);
    b.Vertex(0.5f * r + glm::vec3(0.0f, y, 0.0f), n, {0.5f + 0.5f * r.x, 0.5f + 0.5f * r.z});
  }
  for (int j = 0; j < kSlices; ++j) b.Triangle(centre, static_cast<uint16_t>(centre + 1 + j), static_cast<uint16_t>(centre + 2 + j));
}

void BuildCylinder(Builder& b) {
  uint16_t rows[2] = {};
  for (int row = 0; row < 2; ++row) {
    const float y = row == 0 ? -1.0f : 1.0f;
    for (int j = 0; j <= kSlices; ++j) {
      const float u = static_cast<float>(j) / kSlices;
      const glm::vec3 n = Around(glm::two_pi<float>() * u);
      const uint16_t index = b.Vertex(0.5f * n + glm::vec3(0.0f, y, 0.0f), n, {u, static_cast<float>(row)});
      if (j == 0) rows[row] = index;
    }
  }
  b.Strip(rows[0], rows[1], kSlices);
  BuildDisc(b, 1.0f, 1.0f);
  BuildDisc(b, -1.0f, -1.0f);
}

void BuildCone(Builder& b) {
  // The slant normal of a cone of height 1 and base radius 0.5 tilts up by atan(0.5).
  const auto slant = [](float theta) { return glm::normalize(Around(theta) + glm::vec3(0.0f, 0.5f, 0.0f)); };
  for (int j = 0; j < kSlices; ++j) {
    const float t0 = glm::two_pi<float>() * static_cast<float>(j) / kSlices;
    const float t1 = glm::two_pi<float>() * static_cast<float>(j + 1) / kSlices;
    const float u0 = static_cast<float>(j) / kSlices, u1 = static_cast<float>(j + 1) / kSlices;
    // One apex vertex per slice, so each slice gets a sensible normal at the tip.
    const uint16_t apex = b.Vertex({0.0f, 0.5f, 0.0f}, slant((t0 + t1) * 0.5f), {(u0 + u1) * 0.5f, 1.0f});
    const uint16_t a = b.Vertex(0.5f * Around(t0) - glm::vec3(0.0f, 0.5f, 0.0f), slant(t0), {u0, 0.0f});
    const uint16_t c = b.Vertex(0.5f * Around(t1) - glm::vec3(0.0f, 0.5f, 0.0f), slant(t1), {u1, 0.0f});
    b.Triangle(apex, a, c);
  }
  BuildDisc(b, -0.5f, -1.0f);
}

void BuildFlat(Builder& b, const glm::vec3& n, const glm::vec3& u, const glm::vec3& v) {
  const uint16_t first = b.Vertex(-0.5f * (u + v), n, {0, 0});
  b.Vertex(0.5f * (u - v), n, {1, 0});
  b.Vertex(0.5f * (u + v), n, {1, 1});
  b.Vertex(0.5f * (v - u), n, {0, 1});
  b.Quad(first, first + 1, first + 2, first + 3);
}

/// Grid lines across one face of a rounded box (radius > 0): denser over the rounded edges
/// so the arcs come out in even steps of angle.
std::vector<float> RoundedGrid(float radius) {
  const float flat = 0.5f - radius;  // half-size of the flat middle
  std::vector<float> lines;
  for (int i = kArcSteps; i >= 1; --i)
    lines.push_back(-(flat + radius * std::tan(glm::quarter_pi<float>() * static_cast<float>(i) / kArcSteps)));
  if (flat > 1e-4f) lines.push_back(-flat);
  lines.push_back(flat > 1e-4f ? flat : 0.0f);
  for (int i = 1; i <= kArcSteps; ++i)
    lines.push_back(flat + radius * std::tan(glm::quarter_pi<float>() * static_cast<float>(i) / kArcSteps));
  return lines;
}

void BuildRoundedBox(Builder& b, float radius) {
  if (radius < 1e-3f) return BuildBox(b);  // below the id's millimetre: a plain box
  const float flat = 0.5f - radius;
  const std::vector<float> grid = RoundedGrid(radius);
  const int count = static_cast<int>(grid.size());
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      uint16_t previous = 0;
      for (int i = 0; i < count; ++i) {
        uint16_t first = 0;
        for (int j = 0; j < count; ++j) {
          glm::vec3 p(0.0f);
          p[axis] = 0.5f * sign;
          p[ua] = grid[static_cast<size_t>(j)];
          p[va] = grid[static_cast<size_t>(i)];
          // Each point of the cube's surface is pulled onto the rounded shell around the
          // inner flat box: the shell's normal is the direction from the inner box.
          const glm::vec3 inner = glm::clamp(p, glm::vec3(-flat), glm::vec3(flat));
          const glm::vec3 n = glm::normalize(p - inner);
          const uint16_t index = b.Vertex(inner + n * radius, n, glm::vec2(0.5f + p[ua], 0.5f + p[va]));
          if (j == 0) first = index;
        }
        if (i > 0) b.Strip(previous, first, count - 1);
        previous = first;
      }
    }
}

}  // namespace

MeshId MeshIdOf(PrimitiveMesh primitive, float cornerRadius) {
  uint32_t id = static_cast<uint32_t>(primitive) + 1u;
  if (primitive == PrimitiveMesh::ROUNDED_BOX) {
    const float r = std::clamp(std::isfinite(cornerRadius) ? cornerRadius : 0.0f, 0.0f, kMaxCornerRadius);
    id |= static_cast<uint32_t>(std::lround(r * 1000.0f)) << 8;
  }
  return id;
}

MeshKey MeshKeyOf(MeshId id) {
  if (id == 0) return {};
  MeshKey key;
  key.primitive = static_cast<PrimitiveMesh>((id & 0xFFu) - 1u);
  key.cornerRadius = static_cast<float>(id >> 8) / 1000.0f;
  return key;
}

Bounds PrimitiveBounds(PrimitiveMesh primitive) {
  switch (primitive) {
    case PrimitiveMesh::CAPSULE:
    case PrimitiveMesh::CYLINDER: return {{-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}};
    case PrimitiveMesh::PLANE: return {{-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}};
    case PrimitiveMesh::QUAD: return {{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}};
    case PrimitiveMesh::BOX:
    case PrimitiveMesh::SPHERE:
    case PrimitiveMesh::CONE:
    case PrimitiveMesh::ROUNDED_BOX: break;
  }
  return {glm::vec3(-0.5f), glm::vec3(0.5f)};
}

MeshData BuildMesh(const MeshKey& key) {
  MeshData mesh;
  Builder b(mesh);
  switch (key.primitive) {
    case PrimitiveMesh::BOX: BuildBox(b); break;
    case PrimitiveMesh::SPHERE: BuildSphere(b); break;
    case PrimitiveMesh::CAPSULE: BuildCapsule(b); break;
    case PrimitiveMesh::CYLINDER: BuildCylinder(b); break;
    case PrimitiveMesh::CONE: BuildCone(b); break;
    case PrimitiveMesh::PLANE: BuildFlat(b, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}); break;
    case PrimitiveMesh::QUAD: BuildFlat(b, {0, 0, -1}, {1, 0, 0}, {0, 1, 0}); break;
    case PrimitiveMesh::ROUNDED_BOX:
      BuildRoundedBox(b, std::clamp(key.cornerRadius, 0.0f, kMaxCornerRadius));
      break;
  }
  mesh.bounds = PrimitiveBounds(key.primitive);
  return mesh;
}

}  // namespace engine
