/*
 * Keeps each object's components, active state and place in a scene in step with the hierarchy.
 * Activation flows down the tree from SetActive or a parent change, and destruction works up from
 * the leaves. Component callbacks run in the middle of these walks and may switch, move or extend
 * objects, so flags are set before a callback and tested again after it.
 */
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

// The transform takes slot 0 for good; the callback loops in this file start at 1 and so pass over
// it.
GameObject::GameObject(std::string name) : name_(std::move(name)) {
  components_.reserve(4);  // the transform and the few components most objects have
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  t->awoken_ = true;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Components go before the transform, whose destructor unlinks the hierarchy.
  while (components_.size() > 1) components_.pop_back();
  components_.clear();
}

// The active flag is set directly, as there is no component yet that would need a callback.
GameObject* GameObject::Create(std::string name, Scene* scene) {
  if (!scene) scene = SceneManager::GetActiveScene();
  assert(scene && "GameObject::Create needs a running Runtime");
  GameObject* go = scene->Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
  go->activeInHierarchy_ = true;
  return go;
}

void GameObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

GameObject* GameObject::ParentObject() const {
  Transform* p = transform_->parent();
  return p ? p->gameObject() : nullptr;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  static uint64_t lastAddSerial = 0;
  Component* c = component.get();
  c->gameObject_ = this;
  c->addSerial_ = ++lastAddSerial;
  components_.push_back(std::move(component));
  Runtime::NoteSceneChange();
  transform_->NoteStructureChange();
  if (activeInHierarchy_) {
    // Set before the call, so that an Awake which switches its object off and on again is not
    // awakened twice.
    c->awoken_ = true;
    c->Awake();
    // Awake may have switched off the object or the component, asked for its destruction, or
    // already brought it live through a nested activation, so each condition is tested afresh.
    if (activeInHierarchy_ && c->enabled_ && !c->live_ && !c->destroying_) {
      c->SetLive(true);
      c->OnEnable();
    }
  }
  return c;
}

// Under an inactive parent only the object's own flag changes; it takes effect when the parent is
// activated.
void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  GameObject* parent = ParentObject();
  UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

// An object is active when its own flag and its parent's state are both on. If the result is
// unchanged the walk ends here, since nothing below can change either.
void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  Runtime::NoteSceneChange();
  if (now) {
    ActivateComponents();
    if (!activeInHierarchy_) return;  // an Awake/OnEnable switched it off again
  } else {
    DeactivateComponents();
  }
  // From a copy, as callbacks may reparent children. The copies of every level of the tree
  // share one buffer, reached by index because deeper levels may grow it, so switching pooled
  // objects on and off does not allocate.
  static std::vector<Transform*> pending;
  // With 5 entries in use and 3 children, this level owns slots 5 to 7. A deeper level appends
  // from 8 and cuts the buffer back to 8 before it returns.
  const size_t first = pending.size();
  const std::vector<Transform*>& children = transform_->children();
  pending.insert(pending.end(), children.begin(), children.end());
  const size_t last = pending.size();
  for (size_t i = first; i < last; ++i)
    if (Transform* child = pending[i]; child->parent() == transform_)
      child->gameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
  // Drops this level's slots only; the callers above still read theirs.
  pending.resize(first);
}

// The size is read on every turn, so components added by a callback are reached as well, and the
// two flags keep them from being called twice. If a callback switches the object off, the
// remaining components wait for the next activation.
void GameObject::ActivateComponents() {
  for (size_t i = 1; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroying_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
      if (!activeInHierarchy_) return;
    }
    if (c->enabled_ && !c->live_) {
      c->SetLive(true);
      c->OnEnable();
      if (!activeInHierarchy_) return;
    }
  }
}

void GameObject::DeactivateComponents() {
  Runtime* rt = Runtime::TryCurrent();
  for (size_t i = 1; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->live_) continue;
    // Cleared before OnDisable, so a nested switch-off finds the component no longer live and
    // skips it.
    c->SetLive(false);
    c->OnDisable();
    if (rt) rt->NotifyDisabled(*c);
  }
}

void GameObject::OnParentChanged() {
  // DestroyTree detaches an object after marking it. Without this test the object would be taken
  // for an active root and its components enabled again.
  if (destroying_) return;
  GameObject* parent = ParentObject();
  if (parent && parent->scene_ != scene_) MoveTreeToScene(*parent->scene_);  // children live in their root's scene
  UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

// Parents come before their children. A visitor that returns false skips what lies below that
// object, while its siblings are still visited.
void GameObject::VisitSubtree(Visitor visit, void* context, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  if (!visit(*this, context)) return;
  for (Transform* child : transform_->children()) child->gameObject()->VisitSubtree(visit, context, includeInactive);
}

namespace {

// "A/B/C" looks for a root named "A" and asks its transform for "B/C". When one such root has no
// active match, the next root of that name is tried.
GameObject* FindPathFromRoots(std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (Scene* scene : SceneManager::Instance().LoadedScenes())
    for (const auto& go : scene->objects()) {
      if (!go || go->transform()->parent() || go->name() != rootName) continue;
      if (slash == std::string_view::npos) {
        if (go->activeInHierarchy()) return go.get();
        continue;
      }
      Transform* t = go->transform()->Find(path.substr(slash + 1));
      if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
  return nullptr;
}

}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
  if (nameOrPath.find('/') != std::string_view::npos) return FindPathFromRoots(nameOrPath);
  for (Scene* scene : SceneManager::Instance().LoadedScenes())
    for (const auto& go : scene->objects())
      if (go && go->activeInHierarchy_ && !go->destroying_ && go->name_ == nameOrPath) return go.get();
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (Scene* scene : SceneManager::Instance().LoadedScenes())
    for (const auto& go : scene->objects())
      if (go && go->activeInHierarchy_ && !go->destroying_ && go->tag_ == tag) return go.get();
  return nullptr;
}

void Destroy(GameObject* object, float delay) {
  if (object) Runtime::Current().QueueDestroy(object, delay);
}

void Destroy(Component* component, float delay) {
  if (component) Runtime::Current().QueueDestroy(component, delay);
}

void DestroyImmediate(GameObject* object) {
  if (object) GameObject::DestroyTree(object);
}

// Runs at once, unlike Destroy, which queues. The object is deleted on return, so callers must not
// touch the pointer again.
void GameObject::DestroyTree(GameObject* object) {
  // Children first, from a copy: each one unlinks itself. The copies of every level of the
  // tree share one buffer, reached by index because deeper levels may grow it, so clearing a
  // scene does not allocate one list per parent.
  static std::vector<Transform*> pending;
  const size_t first = pending.size();
  const std::vector<Transform*>& children = object->transform()->children();
  pending.insert(pending.end(), children.begin(), children.end());
  const size_t last = pending.size();
  for (size_t i = first; i < last; ++i) DestroyTree(pending[i]->gameObject());
  pending.resize(first);

  object->destroying_ = true;
  Runtime::NoteSceneChange();
  Runtime* rt = Runtime::TryCurrent();
  auto& comps = object->components_;
  for (size_t i = 1; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    // From here on SetEnabled still changes the flag but runs no callback.
    c->destroying_ = true;
    if (c->live_) {
      c->SetLive(false);
      c->OnDisable();
      if (rt) rt->NotifyDisabled(*c);
    }
  }
  // A second loop, so every component has had its OnDisable before the first OnDestroy. One that
  // was never awakened gets no OnDestroy.
  for (size_t i = 1; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    if (c->awoken_) c->OnDestroy();
    if (rt) rt->NotifyDestroyed(*c);
  }
  object->activeInHierarchy_ = false;
  Runtime::NoteSceneChange();
  object->transform()->SetParent(nullptr, false);
  // Release gives up the scene's ownership and reset deletes the object, so this has to be the
  // last step.
  if (object->scene_) object->scene_->Release(object).reset();
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  // The whole tree moves, even when the call names a child, because a tree lives in one scene.
  GameObject* root = object->transform()->root()->gameObject();
  root->MoveTreeToScene(SceneManager::Instance().persistent());
}

void GameObject::MoveTreeToScene(Scene& target) {
  if (scene_ == &target) return;
  std::vector<GameObject*> subtree;
  VisitSubtree(
      [](const GameObject& go, void* ctx) {
        static_cast<std::vector<GameObject*>*>(ctx)->push_back(const_cast<GameObject*>(&go));
        return true;
      },
      &subtree, true);
  // Ownership passes from scene to scene one object at a time, inactive ones included; nothing is
  // destroyed or switched on the way.
  for (GameObject* go : subtree) target.Adopt(go->scene()->Release(go));
}

}  // namespace engine
