// GameObject: a named node of the scene with a Transform and a list of components.
//
//   GameObject* crate = GameObject::Create("Crate");
//   crate->AddComponent<BoxCollider>();
//   crate->SetActive(false);              // OnDisable on its components, routines stop
//   Destroy(crate);                       // gone at the end of the frame
#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
 public:
  /// Creates an active object at the root of `scene` (the active scene when null).
  static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Physics layer, 0..31.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool IsDestroying() const { return destroying_; }

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  /// Makes room for `count` more components (loaders that know how many they will add).
  void ReserveComponents(size_t count) { components_.reserve(components_.size() + count); }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroying()) return t;
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
  }
  /// Depth-first, this object first; inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// This object, then its ancestors.
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// The object of this object's parent transform, or nullptr at a root.
  GameObject* ParentObject() const;

  /// The first active object with this name in the loaded scenes, or nullptr.
  /// A path "A/B/C" walks from a root named A through its children.
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend class Runtime;
  explicit GameObject(std::string name);

  void UpdateActiveInHierarchy(bool parentActive);
  void OnParentChanged();
  void MoveTreeToScene(Scene& target);
  static void DestroyTree(GameObject* object);
  friend void DestroyImmediate(GameObject*);
  friend void DontDestroyOnLoad(GameObject*);
  void ActivateComponents();
  void DeactivateComponents();
  /// Depth-first walk; `visit` returns false to skip an object's children.
  using Visitor = bool (*)(const GameObject&, void* context);
  void VisitSubtree(Visitor visit, void* context, bool includeInactive) const;
  /// dynamic_cast<T*>(c), with the answer for each component class kept once found.
  template <class T>
  static T* ComponentAs(Component* c);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  Scene* scene_ = nullptr;
  size_t sceneIndex_ = 0;  // where it was adopted into its scene's object list; it is there or before
  uint64_t adoptSerial_ = 0;  // grows with every adoption: orders the objects of a scene as its list does
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

/// Destroys an object (with its children) or a component at the end of this frame,
/// or after `delay` seconds of scaled time.
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
/// Destroys at once. For tools and tests, never from frame code.
void DestroyImmediate(GameObject* object);
/// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine

namespace engine {

template <class T>
T* GameObject::ComponentAs(Component* c) {
  if constexpr (!std::is_base_of_v<Component, T>) {
    return dynamic_cast<T*>(c);  // an interface: cross-casts are rare enough to ask each time
  } else {
    // Whether a component is a T depends on its class alone, and a component class has one
    // Component inside it (the component lists could not hold it otherwise), so when the
    // answer is yes, static_cast finds the same T that dynamic_cast would. The answers live in
    // a small table by class, filled on first sight: walking a skeleton for its colliders then
    // costs a load and a compare per component instead of a walk of the class hierarchy.
    struct Answer {
      const std::type_info* type = nullptr;
      bool isT = false;
    };
    static Answer answers[32];
    const std::type_info* type = &typeid(*c);
    Answer& answer = answers[(reinterpret_cast<uintptr_t>(type) >> 4) % std::size(answers)];
    if (answer.type != type) answer = {type, dynamic_cast<T*>(c) != nullptr};
    return answer.isT ? static_cast<T*>(c) : nullptr;
  }
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  struct Search {
    T* found = nullptr;
  } search;
  VisitSubtree(
      [](const GameObject& go, void* ctx) {
        auto* s = static_cast<Search*>(ctx);
        if (s->found) return false;
        s->found = go.GetComponent<T>();
        return s->found == nullptr;
      },
      &search, includeInactive);
  return search.found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  VisitSubtree(
      [](const GameObject& go, void* ctx) {
        go.GetComponents(*static_cast<std::vector<T*>*>(ctx));
        return true;
      },
      &out, includeInactive);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* go = this; go; go = go->ParentObject())
    if (T* c = go->GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace engine

#include "engine/core/Transform.h"
