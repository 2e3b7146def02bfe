// Random: the runtime's seeded random numbers (deterministic for a given seed).
#pragma once

#include <cstdint>
#include <random>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 1) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  /// Integer in [minInclusive, maxExclusive); returns min when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  /// Float in [min, max].
  float Range(float min, float max);
  /// Float in [0, 1].
  float Value();
  glm::vec3 InsideUnitSphere();
  glm::vec2 InsideUnitCircle();

 private:
  std::mt19937_64 engine_;
};

/// Static access to the running runtime's source.
class Random {
 public:
  static void InitState(uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float min, float max);
  static float Value();
  static glm::vec3 InsideUnitSphere();
  static glm::vec2 InsideUnitCircle();
  static RandomSource& Source();
};

}  // namespace engine
