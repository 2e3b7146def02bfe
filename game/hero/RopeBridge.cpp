#include "game/hero/RopeBridge.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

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

void RopeBridge::Update() {
  engine::LineRenderer* line = lineRenderer.Get();
  if (!line || ropeSegments.empty()) return;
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
  for (int pass = 0; pass < kConstraintPasses; ++pass) ApplyConstraint();
}

void RopeBridge::ApplyConstraint() {
  if (ropeSegments.size() < 2) return;
  ropeSegments.front().posNow = StartXY();
  if (const engine::Transform* end = EndPoint.Get()) {
    const glm::vec3 e = end->position();
    ropeSegments.back().posNow = {e.x, e.y};
  }
  for (size_t i = 0; i + 1 < ropeSegments.size(); ++i) {
    RopeSegment& a = ropeSegments[i];
    RopeSegment& b = ropeSegments[i + 1];
    const glm::vec2 delta = a.posNow - b.posNow;
    const float dist = glm::length(delta);
    if (dist < 1e-6f) continue;  // no direction to correct along
    const float err = std::abs(dist - ropeSegLen);
    // Points from b toward a when the pair is too far apart, away from it when too close.
    const glm::vec2 change = (dist > ropeSegLen ? delta / dist : -delta / dist) * err;
    if (i == 0) {
      b.posNow += change;
    } else {
      a.posNow -= change * 0.5f;
      b.posNow += change * 0.5f;
    }
  }
}

float RopeBridge::CurrentLength() const {
  float total = 0.0f;
  for (size_t i = 0; i + 1 < ropeSegments.size(); ++i)
    total += glm::distance(ropeSegments[i].posNow, ropeSegments[i + 1].posNow);
  return total;
}
