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
  ~Component() override = default;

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

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class Runtime;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable called and OnDisable not yet
  bool destroying_ = false;
};

}  // namespace engine

// Component and GameObject are used together everywhere; one include brings both.
#include "engine/core/GameObject.h"
