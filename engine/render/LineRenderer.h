// LineRenderer: a camera-facing strip through a list of points (the hero's web lines).
//
//   line->SetPositionCount(2);
//   line->SetPosition(0, hand);          // world space unless useWorldSpace is false
//   line->SetPosition(1, hitPoint);
//
// Setting the same number of points every frame never allocates.
#pragma once

#include <span>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Renderer.h"

namespace engine {

template <class T, class Enable>
struct FieldCodec;

class LineRenderer final : public Renderer {
 public:
  LineRenderer();

  bool useWorldSpace = true;  // false: points are in the transform's local space
  float startWidth = 0.1f;    // metres, at the first point
  float endWidth = 0.1f;      // metres, at the last point
  glm::vec4 startColor{1.0f};  // linear RGBA, multiplied with the material's _Color
  glm::vec4 endColor{1.0f};

  int positionCount() const { return static_cast<int>(points_.list.size()); }
  /// New points start at the origin; a negative count is taken as 0.
  void SetPositionCount(int count);
  /// Out-of-range indices are reported and ignored.
  void SetPosition(int index, const glm::vec3& position);
  glm::vec3 GetPosition(int index) const;
  /// Replaces every point (and the count).
  void SetPositions(std::span<const glm::vec3> positions);
  const std::vector<glm::vec3>& positions() const { return points_.list; }

  /// A point in world space, whatever useWorldSpace says.
  glm::vec3 WorldPosition(int index) const;
  /// Width and colour at `t` along the line (0 first point, 1 last), as the renderer draws them.
  float WidthAt(float t) const;
  glm::vec4 ColorAt(float t) const;

  Bounds bounds() const override;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  SharedMaterial DefaultMaterial() const override { return Materials::DefaultLine(); }

 private:
  friend struct LineRendererFields;
  template <class T, class Enable>
  friend struct FieldCodec;
  /// The points as a field of their own type, so files read them with a codec made for them.
  struct Points {
    std::vector<glm::vec3> list;
  };
  Points points_;
};

}  // namespace engine
