/*
 * Clones a game object with its children and registered components, using the type registry to
 * create components and copy their fields. The work has two passes: the tree is built first while
 * references are only noted as indexes, then each one is pointed at its final target. The root
 * stays inactive throughout; Instantiate() places it, parents it if asked and only then gives it
 * the original's active flag. Problems with single fields or components are gathered into one log
 * message and do not stop the copy.
 */
#include "engine/content/Instantiate.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// __cxa_demangle allocates its result with malloc, so it is released with free, which also accepts
// the null of a failed call. On failure the raw type name is used.
std::string TypeNameOf(const Component& c) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : typeid(c).name();
  std::free(demangled);
  return name;
}

// References are written as an index into `targets`; the reader turns them back after the
// whole tree is copied, when every copy exists.
class CopyWriter final : public WriteContext {
 public:
  // The index is the target's position in `targets`: the first reference written becomes 0, the
  // next 1. A target referenced twice simply gets two entries.
  Json Reference(const Object* target) override {
    if (!target) return nullptr;
    targets.push_back(target);
    return targets.size() - 1;
  }
  std::vector<const Object*> targets;
};

// Counterpart of CopyWriter: collects references to assign later, and error messages, instead of
// acting on them at once.
class CopyReader final : public ReadContext {
 public:
  struct Deferred {
    size_t target;
    std::function<bool(Object*)> assign;
  };
  // `object` and `type` must be set before any field is read, as they are dereferenced here;
  // `field` may be null.
  void Error(std::string message) override {
    std::string where = *object + "/" + *type;
    if (field) where += "." + *field;
    errors.push_back(where + ": " + message);
  }
  void DeferReference(const Json& value, std::function<bool(Object*)> assign, std::string) override {
    // CopyWriter produces unsigned indexes, so any other value did not come from its Reference().
    if (value.is_number_unsigned()) deferred.push_back({value.get<size_t>(), std::move(assign)});
    else Error("a field codec wrote a reference this copy cannot read");
  }
  // Where a message points ("Object/Type.field"), put together only for a message.
  const std::string* object = nullptr;
  const std::string* type = nullptr;
  const std::string* field = nullptr;  // the field being read
  std::vector<Deferred> deferred;
  std::vector<std::string> errors;
};

// Holds the state of a single copy: the original-to-copy table, the noted references and the
// messages all build up, so each copy needs a fresh Copier.
class Copier {
 public:
  GameObject* Copy(const GameObject& original, Scene& scene) {
    GameObject* root = CopyTree(original, scene, nullptr);
    // Runs after the whole tree exists, so a reference can point to an object copied later than
    // the one holding it.
    for (const auto& d : reader_.deferred) d.assign(Map(writer_.targets[d.target]));
    if (!skipped_.empty() || !reader_.errors.empty()) {
      std::string message = "Instantiate(\"" + original.name() + "\"):";
      if (!skipped_.empty()) message += " components of unregistered types were not copied:" + skipped_;
      for (const std::string& e : reader_.errors) message += "\n  " + e;
      Log::Error(message);
    }
    return root;
  }

 private:
  GameObject* CopyTree(const GameObject& original, Scene& scene, Transform* parent) {
    // Parent before children, so that each child has a copied transform to attach to.
    GameObject* copy = GameObject::Create(original.name(), &scene);
    if (parent) {
      // False here, and the local values are set below, so a child keeps its pose relative to its
      // parent.
      copy->transform()->SetParent(parent, false);
      copy->SetActive(original.activeSelf());
    } else {
      copy->SetActive(false);  // the root waits until everything is wired
    }
    copy->SetTag(original.tag());
    copy->SetLayer(original.layer());
    const Transform& from = *original.transform();
    copy->transform()->SetLocalPosition(from.localPosition());
    copy->transform()->SetLocalRotation(from.localRotation());
    copy->transform()->SetLocalScale(from.localScale());
    // Objects and transforms are entered separately, because a reference may point to either.
    copies_.emplace_back(&original, copy);
    copies_.emplace_back(&from, copy->transform());

    const TypeRegistry& registry = TypeRegistry::Instance();
    const auto& components = original.components();
    // Slot 0 is left out of the count, since the new object already has its transform.
    copy->ReserveComponents(components.size() - 1);
    for (size_t i = 1; i < components.size(); ++i) {  // 0 is the transform
      const Component& c = *components[i];
      if (c.IsDestroying()) continue;
      const TypeInfo* info = registry.Of(c);
      if (!info || !info->create) {
        const std::string entry = " " + TypeNameOf(c) + " (on " + original.name() + ")";
        // Listed once per type and object name, even if several such components are skipped.
        if (skipped_.find(entry) == std::string::npos) skipped_ += entry;
        continue;
      }
      std::unique_ptr<Component> made = info->create();
      reader_.object = &original.name();
      reader_.type = &info->name;
      // Fields and the enabled flag are filled in before the component joins its object.
      CopyFields(*info, c, *made);
      made->SetEnabled(c.enabled());
      copies_.emplace_back(&c, copy->AddComponent(std::move(made)));
    }
    for (Transform* child : from.children()) CopyTree(*child->gameObject(), scene, copy->transform());
    return copy;
  }

  // Base fields first, so a field a derived type declares again has the last word.
  void CopyFields(const TypeInfo& type, const Component& from, Component& to) {
    if (const TypeInfo* base = type.Base()) CopyFields(*base, from, to);
    for (const FieldInfo& field : type.fields) {
      // Fields with a direct copy function skip the JSON round trip; the others are written and
      // read back, which is where references are caught.
      if (field.copy) {
        field.copy(from, to);
        continue;
      }
      reader_.field = &field.name;
      field.read(to, field.write(from, writer_), reader_);
    }
  }

  // Inside the copied tree a reference moves to the copy; outside it, it keeps the original
  // target. If a door refers to its own handle and to a lamp elsewhere, the new door gets the new
  // handle but the same lamp.
  Object* Map(const Object* target) {
    if (!sorted_) {
      // Find() is a binary search, so nothing may be added to copies_ after this sort. std::less
      // gives unrelated pointers a well-defined order.
      std::sort(copies_.begin(), copies_.end(),
                [](const auto& a, const auto& b) { return std::less<const Object*>()(a.first, b.first); });
      sorted_ = true;
    }
    if (Object* copy = Find(target)) return copy;
    // A component of the copied tree that was not copied has no counterpart.
    if (auto* c = dynamic_cast<const Component*>(target); c && Find(c->gameObject())) return nullptr;
    return const_cast<Object*>(target);
  }

  Object* Find(const Object* original) const {
    const auto it = std::lower_bound(copies_.begin(), copies_.end(), original,
                                     [](const auto& entry, const Object* key) { return std::less<const Object*>()(entry.first, key); });
    return it != copies_.end() && it->first == original ? it->second : nullptr;
  }

  // Original -> copy for every object, transform and component made; filled in tree order and
  // sorted once for the lookups of the references (most copies have only a few).
  std::vector<std::pair<const Object*, Object*>> copies_;
  bool sorted_ = false;
  CopyWriter writer_;
  CopyReader reader_;
  std::string skipped_;
};

GameObject* CopyOf(GameObject* original, Scene& scene) {
  if (!original) {
    Log::Error("Instantiate: the original is null");
    return nullptr;
  }
  // A temporary, so all bookkeeping is gone once the copy is returned.
  return Copier().Copy(*original, scene);
}

}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
  // The copy is created in its parent's scene, or in the active scene, which must exist when there
  // is no parent.
  Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
  GameObject* copy = CopyOf(original, *scene);
  if (!copy) return nullptr;
  Transform* t = copy->transform();
  // The copy has no parent yet, so its local values are its world values. An original at local x =
  // 1 under an unrotated, unscaled parent at x = 10 gives a copy at 11. With a parent and
  // worldPositionStays false, the local values from CopyTree() stay.
  if (!parent || worldPositionStays) {
    const Transform& from = *original->transform();
    t->SetLocalPosition(from.position());
    t->SetLocalRotation(from.rotation());
    t->SetLocalScale(from.lossyScale());
  }
  // Attached only after the tree is copied, so even the original's own transform can be the parent
  // without the copy being copied again.
  if (parent) t->SetParent(parent, worldPositionStays);
  // Last, so the copy becomes active only when its fields, references, pose and parent are in
  // place.
  copy->SetActive(original->activeSelf());
  return copy;
}

GameObject* Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation) {
  GameObject* copy = CopyOf(original, *SceneManager::GetActiveScene());
  if (!copy) return nullptr;
  // The copy is a root, so these are world values; its scale remains the original's local scale.
  copy->transform()->SetLocalPosition(position);
  copy->transform()->SetLocalRotation(rotation);
  copy->SetActive(original->activeSelf());
  return copy;
}

}  // namespace engine
