// RenderRegistry: the runtime's lists of live render components (active and enabled), kept
// by the components themselves from OnEnable/OnDisable, and the particle simulation step
// (order LATE: after LateUpdate, so effects see this frame's final positions).
//
// Game code reads it through RenderWorld, Camera::main() and Light::Main(). Whoever starts a
// run without a renderer says so before the first frame:
//
//   runtime.Get<engine::RenderRegistry>().SetDrawn(false);   // headless: nothing draws
//
// after which the work that only feeds drawing is skipped (ParticleSystem.h tells what is kept).
#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class LineRenderer;
class ParticleSystem;

class RenderRegistry final : public Subsystem {
 public:
  explicit RenderRegistry(Runtime& runtime) : runtime_(runtime) {}

  /// The current runtime's registry (made on first use).
  static RenderRegistry& Current() { return Runtime::Current().Get<RenderRegistry>(); }
  /// The current runtime's registry if there is one (components leaving during shutdown).
  static RenderRegistry* Find() {
    Runtime* rt = Runtime::TryCurrent();
    return rt ? rt->Find<RenderRegistry>() : nullptr;
  }

  SubsystemOrder Order() const override { return SubsystemOrder::LATE; }
  void Tick() override;

  /// Whether a renderer draws this runtime (a window, a screenshot, a test that reads the
  /// particles); true unless told otherwise.
  bool drawn() const { return drawn_; }
  /// Turning drawing on clears the live systems' particles: simulated undrawn, they carry
  /// lifetimes only and would show at their systems' origins.
  void SetDrawn(bool drawn);

  // In the order they became live.
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<MeshRenderer*>& meshRenderers() const { return meshes_; }
  const std::vector<LineRenderer*>& lineRenderers() const { return lines_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }

  void Add(Camera* c) { AddTo(cameras_, c); }
  void Add(Light* l) { AddTo(lights_, l); }
  void Add(MeshRenderer* r) { AddTo(meshes_, r); }
  void Add(LineRenderer* r) { AddTo(lines_, r); }
  void Add(ParticleSystem* p) { AddTo(particles_, p); }
  void Remove(Camera* c) { RemoveFrom(cameras_, c); }
  void Remove(Light* l) { RemoveFrom(lights_, l); }
  void Remove(MeshRenderer* r) { RemoveFrom(meshes_, r); }
  void Remove(LineRenderer* r) { RemoveFrom(lines_, r); }
  void Remove(ParticleSystem* p) { RemoveFrom(particles_, p); }

 private:
  template <class T>
  static void AddTo(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
  }
  template <class T>
  static void RemoveFrom(std::vector<T*>& list, T* item) {
    // Ordered erase: registration order stays the tie-breaker for "first camera" and sorting.
    if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) list.erase(it);
  }

  Runtime& runtime_;
  bool drawn_ = true;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> meshes_;
  std::vector<LineRenderer*> lines_;
  std::vector<ParticleSystem*> particles_;
};

}  // namespace engine
