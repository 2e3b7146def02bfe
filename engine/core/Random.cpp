/*
 * Draws every number from one seeded engine, so results depend on the order of calls.
 */
#include "engine/core/Random.h"

#include <glm/geometric.hpp>

namespace engine {

int RandomSource::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both bounds: Range(0, 3) draws from 0 to 2.
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(engine_);
}

float RandomSource::Range(float min, float max) {
  if (max <= min) return min;
  // This distribution excludes its upper bound, so the bound is moved one float up and the result
  // capped at max.
  std::uniform_real_distribution<float> d(min, std::nextafter(max, max + 1.0f));
  return std::min(d(engine_), max);
}

float RandomSource::Value() { return Range(0.0f, 1.0f); }

glm::vec3 RandomSource::InsideUnitSphere() {
  // Rejection sampling: uniform in the ball.
  for (;;) {
    glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

glm::vec2 RandomSource::InsideUnitCircle() {
  for (;;) {
    glm::vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace engine
