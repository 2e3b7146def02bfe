// Component: behaviour attached to a GameObject, called by the runtime at fixed points.
//
// Lifecycle (the same for every component, headless or windowed):
//   Awake       once, when its object is first active in the hierarchy (even if disabled)
//   OnEnable    each time it becomes active and enabled
//   Start       once, before its first Update
//   FixedUpdate once per physics step;  Update / LateUpdate once per frame
//   OnDisable   each time it stops being active and enabled (its routines stop)
//   OnDestroy   once, at the end of the frame in which it (or its object) was destroyed
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;

  /// Whether this component wants its callbacks; it gets them only while its object is active too.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  /// True once Destroy() was asked for this component or its object (it still exists this frame).
  bool IsDestroying() const { return destroying_; }

  template <class T>
  T* GetComponent() const;

  /// The per-frame passes and contact calls a component can drop out of (see below).
  enum PassBit : uint16_t {
    kFixedUpdatePass = 1 << 0,
    kUpdatePass = 1 << 1,
    kLateUpdatePass = 1 << 2,
    kCollisionEnterCall = 1 << 3,
    kCollisionStayCall = 1 << 4,
    kCollisionExitCall = 1 << 5,
    kTriggerEnterCall = 1 << 6,
    kTriggerStayCall = 1 << 7,
    kTriggerExitCall = 1 << 8,
  };
  /// False once the base (empty) version of that callback ran: the class has none of its own.
  bool Wants(PassBit pass) const { return (passes_ & pass) != 0; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The runtime calls these only on components whose class has its own: the base versions
  // take the component off that pass the first time they run. So an override never calls
  // Component::FixedUpdate/Update/LateUpdate itself.
  virtual void FixedUpdate() { LeavePass(kFixedUpdatePass); }
  virtual void Update() { LeavePass(kUpdatePass); }
  virtual void LateUpdate() { LeavePass(kLateUpdatePass); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Contact callbacks: likewise, the base versions tell the physics not to call them again.
  virtual void OnCollisionEnter(const Collision&) { LeavePass(kCollisionEnterCall); }
  virtual void OnCollisionStay(const Collision&) { LeavePass(kCollisionStayCall); }
  virtual void OnCollisionExit(const Collision&) { LeavePass(kCollisionExitCall); }
  virtual void OnTriggerEnter(Collider&) { LeavePass(kTriggerEnterCall); }
  virtual void OnTriggerStay(Collider&) { LeavePass(kTriggerStayCall); }
  virtual void OnTriggerExit(Collider&) { LeavePass(kTriggerExitCall); }
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class Runtime;

  void LeavePass(PassBit pass);
  /// Marks `live_` and tells the runtime its pass lists are out of date.
  void SetLive(bool live);

  GameObject* gameObject_ = nullptr;
  // Which build of a runtime's pass lists took this component in (0: none yet). Each build
  // has a serial of its own, so equality with the runtime's current one means "listed there".
  uint64_t listedIn_ = 0;
  uint64_t addSerial_ = 0;  // grows with every AddComponent: orders an object's components
  uint16_t passes_ = 0xffff;  // the passes and calls it is still in
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable called and OnDisable not yet
  bool destroying_ = false;
};

}  // namespace engine

// Component and GameObject are used together everywhere; one include brings both.
#include "engine/core/GameObject.h"
