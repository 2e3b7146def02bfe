/*
 * Stores a line's points and works out what drawing needs from them: world positions, width and
 * colour along the line, and a bounding box. Points are kept as they were given; WorldPosition()
 * applies the transform when useWorldSpace is false, and bounds() goes through it. Scene files
 * reach the private point list through a codec of its own.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <string>

#include <glm/common.hpp>

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

// Element by element into a reserved buffer: the generic vector codec's resize() trips
// GCC 12's null-dereference warning at -O3 for glm vectors.
template <>
struct FieldCodec<LineRenderer::Points> {
  static bool Read(LineRenderer::Points& v, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Error(std::string("expected an array of [x, y, z] points, found ") + JsonTypeName(j)), false;
    std::vector<glm::vec3> read;
    read.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      glm::vec3 p(0.0f);
      if (!ReadFloats(&p[0], 3, j[i], ctx)) return ctx.Error("point " + std::to_string(i) + " is not [x, y, z]"), false;
      read.push_back(p);
    }
    // The new list replaces the old one only after every point has parsed, so one bad point leaves
    // the line unchanged.
    v.list = std::move(read);
    return true;
  }
  static Json Write(const LineRenderer::Points& v, WriteContext&) {
    Json a = Json::array();
    for (const glm::vec3& p : v.list) a.push_back(Json::array({p.x, p.y, p.z}));
    return a;
  }
};

// A friend of LineRenderer, so it can register the private points_ member.
struct LineRendererFields {
  static void Register(TypeBuilder<LineRenderer>& t) {
    t.Base<Renderer>();
    t.Field("positions", &LineRenderer::points_);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
    t.Field("startWidth", &LineRenderer::startWidth);
    t.Field("endWidth", &LineRenderer::endWidth);
    t.Field("startColor", &LineRenderer::startColor);
    t.Field("endColor", &LineRenderer::endColor);
  }
};

LUMORA_COMPONENT(engine::LineRenderer, LineRenderer) { LineRendererFields::Register(t); }

LineRenderer::LineRenderer() {
  // Thin unlit strips: a shadow from a web line would only be noise.
  castShadows = false;
  receiveShadows = false;
}

// Existing points keep their values when the count grows; when it shrinks, points are dropped from
// the end.
void LineRenderer::SetPositionCount(int count) { points_.list.resize(static_cast<size_t>(std::max(count, 0)), glm::vec3(0.0f)); }

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer on \"" + name() + "\": SetPosition(" + std::to_string(index) + ") outside 0.." +
               std::to_string(positionCount() - 1));
    return;
  }
  points_.list[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  // An index out of range quietly gives the origin, whereas SetPosition() logs an error.
  if (index < 0 || index >= positionCount()) return glm::vec3(0.0f);
  return points_.list[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(std::span<const glm::vec3> positions) {
  // The span must not view this line's own points, as assign() does not allow iterators into the
  // vector it fills.
  points_.list.assign(positions.begin(), positions.end());
}

glm::vec3 LineRenderer::WorldPosition(int index) const {
  const glm::vec3 p = GetPosition(index);
  return useWorldSpace ? p : transform()->TransformPoint(p);
}

float LineRenderer::WidthAt(float t) const { return glm::mix(startWidth, endWidth, std::clamp(t, 0.0f, 1.0f)); }

glm::vec4 LineRenderer::ColorAt(float t) const { return glm::mix(startColor, endColor, std::clamp(t, 0.0f, 1.0f)); }

Bounds LineRenderer::bounds() const {
  if (points_.list.empty()) {
    const glm::vec3 at = transform()->position();
    return {at, at};
  }
  // Starts from the first point, because a default Bounds would pull the world origin into the
  // box.
  Bounds box{WorldPosition(0), WorldPosition(0)};
  for (int i = 1; i < positionCount(); ++i) box.Encapsulate(WorldPosition(i));
  // The strip reaches half its width to each side of the points, so the wider end decides: widths
  // 0.1 and 0.3 grow the box by 0.15 on every side.
  box.Expand(0.5f * std::max(startWidth, endWidth));
  return box;
}

void LineRenderer::OnEnable() { RenderRegistry::Current().Add(this); }

void LineRenderer::OnDisable() {
  if (RenderRegistry* r = RenderRegistry::Find()) r->Remove(this);
}

}  // namespace engine
