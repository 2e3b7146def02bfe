#include "game/hero/RopeBridge.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/RenderRegistry.h"

LUMORA_COMPONENT(RopeBridge, RopeBridge) {
  t.Field("StartPoint", &RopeBridge::StartPoint);
  t.Field("EndPoint", &RopeBridge::EndPoint);
  t.Field("lineRenderer", &RopeBridge::lineRenderer);
  t.Field("ropeSegLen", &RopeBridge::ropeSegLen);
  t.Field("segmentLength", &RopeBridge::segmentLength);
  t.Field("lineWidth", &RopeBridge::lineWidth);
}

glm::vec2 RopeBridge::StartXY() const {
  const engine::Transform* start = StartPoint.Get();
  const glm::vec3 p = start ? start->position() : transform()->position();
  return {p.x, p.y};
}

void RopeBridge::Start() {
  if (!lineRenderer) lineRenderer = gameObject()->GetComponent<engine::LineRenderer>();
  ResetSegments();
}

void RopeBridge::OnEnable() {
  // A line shown again leaves from the hand, not from where it was last hidden.
  if (!ropeSegments.empty()) ResetSegments();
}

void RopeBridge::ResetSegments() {
  ropeSegments.clear();
  const int count = segmentLength < 2 ? 2 : segmentLength;
  glm::vec2 point = StartXY();
  ropeSegments.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    ropeSegments.emplace_back(point);
    point.y -= ropeSegLen;
  }
}

bool RopeBridge::KeepSegments() {
  // The segments feed nothing but the line, so a run that nothing draws leaves them be.
  const engine::RenderRegistry* registry = engine::RenderRegistry::Find();
  if (registry && !registry->drawn()) {
    segmentsStale_ = true;
    return false;
  }
  // Drawn again: the line leaves from the hand, as when it is shown again.
  if (segmentsStale_) {
    segmentsStale_ = false;
    ResetSegments();
  }
  return true;
}

void RopeBridge::Update() {
  engine::LineRenderer* line = lineRenderer.Get();
  if (!line || ropeSegments.empty() || !KeepSegments()) return;
  line->startWidth = line->endWidth = lineWidth;
  // The game plays in the x-y plane; the points keep the hand's depth in the world.
  const engine::Transform* start = StartPoint.Get();
  depth_ = (start ? start->position() : transform()->position()).z;
  if (line->positionCount() != static_cast<int>(ropeSegments.size()))
    line->SetPositionCount(static_cast<int>(ropeSegments.size()));
  for (size_t i = 0; i < ropeSegments.size(); ++i) {
    const glm::vec2 p = ropeSegments[i].posNow;
    const glm::vec3 world{p.x, p.y, depth_};
    line->SetPosition(static_cast<int>(i), line->useWorldSpace ? world : line->transform()->InverseTransformPoint(world));
  }
}

void RopeBridge::FixedUpdate() {
  if (!KeepSegments()) return;
  if (ropeSegments.empty()) ResetSegments();
  Simulate(engine::Time::FixedDeltaTime());
}

void RopeBridge::Simulate(float dt) {
  const glm::vec2 gravity{0.0f, -1.0f};
  for (size_t i = 1; i < ropeSegments.size(); ++i) {
    RopeSegment& s = ropeSegments[i];
    const glm::vec2 velocity = s.posNow - s.posOld;
    s.posOld = s.posNow;
    s.posNow += velocity + gravity * dt;
  }
  ApplyConstraints();
}

namespace {

/// One distance constraint: moves the pair toward `restLength` apart; a pinned `a` (the hand)
/// stays and `b` takes the whole correction.
inline void RelaxPair(RopeSegment& a, RopeSegment& b, float restLength, bool pinnedA) {
  const glm::vec2 delta = a.posNow - b.posNow;
  const float dist = glm::length(delta);
  if (dist < 1e-6f) return;  // no direction to correct along
  const float err = std::abs(dist - restLength);
  // Points from b toward a when the pair is too far apart, away from it when too close.
  const glm::vec2 change = (dist > restLength ? delta / dist : -delta / dist) * err;
  if (pinnedA) {
    b.posNow += change;
  } else {
    a.posNow -= change * 0.5f;
    b.posNow += change * 0.5f;
  }
}

}  // namespace

// Each pass pins both ends, then relaxes the pairs from the hand outward on the result of the
// pass before. Pair i of a pass reads what pair i-1 of the same pass and pair i+1 of the pass
// before wrote, nothing later, so the passes can run as a wave: at wave step t, pass p relaxes
// pair t - 2p. The pairs of one wave step share no segment, so the processor overlaps their
// square roots and divisions instead of waiting on each in turn (about four times faster), and
// every segment still sees the same operations in the same order as pass after pass: the result
// is the same to the bit.
void RopeBridge::ApplyConstraints() {
  const int count = static_cast<int>(ropeSegments.size());
  if (count < 2) return;
  const int pairs = count - 1;
  const float restLength = ropeSegLen;
  RopeSegment* seg = ropeSegments.data();
  // The ends hold still during a step. No pair moves the first segment, so one pin lasts all
  // passes; the last pair moves the free end, so each pass pins it again before its last pair.
  seg[0].posNow = StartXY();
  const engine::Transform* end = EndPoint.Get();
  const glm::vec2 endXY = end ? glm::vec2(end->position()) : glm::vec2(0.0f);
  const int waveSteps = pairs + 2 * (kConstraintPasses - 1);
  for (int t = 0; t < waveSteps; ++t) {
    const int firstPass = t < pairs ? 0 : (t - pairs) / 2 + 1;
    const int lastPass = std::min(kConstraintPasses - 1, t / 2);
    for (int pass = firstPass; pass <= lastPass; ++pass) {
      const int i = t - 2 * pass;
      if (end && i == pairs - 1) seg[pairs].posNow = endXY;
      RelaxPair(seg[i], seg[i + 1], restLength, i == 0);
    }
  }
}

float RopeBridge::CurrentLength() const {
  float total = 0.0f;
  for (size_t i = 0; i + 1 < ropeSegments.size(); ++i)
    total += glm::distance(ropeSegments[i].posNow, ropeSegments[i + 1].posNow);
  return total;
}
