// Time: the frame clock, read through static accessors.
//
// deltaTime is scaled by timeScale; unscaledDeltaTime is real frame time. Inside FixedUpdate
// DeltaTime() returns the physics step. The game sets fixedDeltaTime = timeScale * 0.02 s.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;    // seconds of scaled time per physics step
  float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame is cut to this (real seconds)
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double time = 0.0;               // scaled seconds since start
  double unscaledTime = 0.0;       // real seconds since start
  double fixedTime = 0.0;          // scaled time reached by physics steps
  double levelLoadTime = 0.0;      // scaled time when the active scene was loaded
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float TimeScale();
  static void SetTimeScale(float scale);  // clamped to >= 0
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);  // kept above a tiny minimum
  static double TimeSinceStart();          // scaled
  static double UnscaledTimeSinceStart();  // real
  static float TimeSinceLevelLoad();       // scaled
  static int64_t FrameCount();
  static TimeState& State();
};

}  // namespace engine
