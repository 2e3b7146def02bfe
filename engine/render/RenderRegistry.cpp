#include "engine/render/RenderRegistry.h"

#include "engine/render/ParticleSystem.h"

namespace engine {

void RenderRegistry::Tick() {
  const TimeState& t = runtime_.time();
  // Real time is cut like scaled time, so a long hitch does not fast-forward an effect.
  const float unscaled = std::min(t.unscaledDeltaTime, t.maximumDeltaTime);
  for (size_t i = 0; i < particles_.size(); ++i) {
    ParticleSystem* ps = particles_[i];
    ps->Simulate(ps->useUnscaledTime ? unscaled : t.deltaTime);
  }
}

void RenderRegistry::SetDrawn(bool drawn) {
  if (drawn == drawn_) return;
  drawn_ = drawn;
  for (ParticleSystem* ps : particles_) {
    if (drawn) ps->Clear(false);
    ps->SetDrawn(drawn);
  }
}

}  // namespace engine
