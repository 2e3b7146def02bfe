// RopeBridge: a web line drawn as a small rope simulation. Segments hang from StartPoint (the
// hand) to EndPoint (the free end, in world space) and keep ropeSegLen apart; growing or
// shrinking ropeSegLen lets the line out or reels it in.
//
//   {"name": "WebLeft", "components": [
//     {"type": "LineRenderer", "material": "Material/Hero/Web"},
//     {"type": "RopeBridge", "StartPoint": "..", "EndPoint": "./End"}]}
//
// Physics steps move the segments (Verlet, a light pull down) and then run 50 constraint
// passes that pin both ends and keep neighbours ropeSegLen apart; each frame the line takes
// the segments' positions. A run that nothing draws (RenderRegistry::drawn() false) skips
// both: the segments feed only the line.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"

struct RopeSegment {
  glm::vec2 posNow{0.0f};
  glm::vec2 posOld{0.0f};
  RopeSegment() = default;
  explicit RopeSegment(glm::vec2 pos) : posNow(pos), posOld(pos) {}
};

class RopeBridge : public engine::Component {
 public:
  static constexpr int kConstraintPasses = 50;

  /// The hand the line leaves from.
  engine::Ref<engine::Transform> StartPoint;
  /// The free end; the animation controller detaches it from the model.
  engine::Ref<engine::Transform> EndPoint;
  /// The line on this node (taken at Start when left empty).
  engine::Ref<engine::LineRenderer> lineRenderer;
  std::vector<RopeSegment> ropeSegments;
  /// Rest distance between neighbouring segments (metres).
  float ropeSegLen = 0.1f;
  int32_t segmentLength = 25;
  float lineWidth = 0.055f;

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;

  /// Lays the segments out again from StartPoint, one below the other.
  void ResetSegments();
  /// One physics step of `dt` seconds: move, then the constraint passes.
  void Simulate(float dt);
  /// Sum of the distances between neighbouring segments.
  float CurrentLength() const;

 private:
  /// The constraint passes of one step (kConstraintPasses of them).
  void ApplyConstraints();
  glm::vec2 StartXY() const;
  /// Whether the segments are kept this frame or step: false while nothing draws. The first
  /// time drawing is on again, the segments are laid out afresh.
  bool KeepSegments();
  float depth_ = 0.0f;
  bool segmentsStale_ = false;  // steps went by undrawn
};
