/*
 * Turns a prefab path into one shared template object. The first request plans the file and builds
 * its single root under an inactive holder in the persistent scene; later requests get the same
 * object from a map keyed by the path as written. Holder and templates are kept through Refs that
 * read as null once their object is destroyed, and each is then made again on demand.
 */
#include "engine/content/PrefabTemplates.h"

#include "engine/content/LoadErrors.h"
#include "engine/content/ObjectPlan.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

PrefabTemplates::PrefabTemplates(Runtime& runtime) : runtime_(runtime) {}

PrefabTemplates::~PrefabTemplates() = default;

PrefabTemplates& PrefabTemplates::Current() { return Runtime::Current().Get<PrefabTemplates>(); }

GameObject& PrefabTemplates::Holder() {
  if (GameObject* holder = holder_.Get()) return *holder;
  GameObject* holder = GameObject::Create(kHolderName, &runtime_.scenes().persistent());
  holder->SetActive(false);
  holder_ = holder;
  return *holder;
}

Result<GameObject*> PrefabTemplates::Get(std::string_view path) {
  using R = Result<GameObject*>;
  if (contentRoot_ != Resources::ContentRoot()) {
    Clear();
    contentRoot_ = Resources::ContentRoot();
  }
  const std::string key(path);
  if (auto it = templates_.find(key); it != templates_.end()) {
    if (GameObject* found = it->second.Get()) return found;
    templates_.erase(it);  // someone destroyed it: build it again
  }

  LoadErrors errors;
  ObjectPlan plan = PlanAsset(path, errors);
  // A file with 0 or 2 roots is refused here, which is what lets front() be used below. A failed
  // plan is not counted, so its own errors stand alone.
  if (errors.empty() && plan.roots.size() != 1)
    errors.AddLine(plan.file + ": holds " + std::to_string(plan.roots.size()) + " objects; a prefab is one object");
  if (!errors.empty()) return R::Failure(errors.Join());

  // Registered before its references are set, so a prefab may refer to its own template.
  auto roots = SceneLoader::Build(plan, runtime_.scenes().persistent(), Holder().transform(), errors,
                                  [&](const std::vector<GameObject*>& made) { templates_[key] = made.front(); });
  if (!errors.empty()) {
    // The callback registered the object during the build, so without this the next call could
    // return a template whose build reported errors.
    templates_.erase(key);
    return R::Failure(errors.Join());
  }
  // Under the inactive holder this only records the file's flag for the copies.
  roots.front()->SetActive(plan.roots.front()->active);
  return roots.front();
}

void PrefabTemplates::Clear() {
  templates_.clear();
  // The templates were built as children of the holder, so they go with it.
  if (GameObject* holder = holder_.Get()) DestroyImmediate(holder);
  holder_.Reset();
}

Result<GameObject*> Resources::LoadPrefab(std::string_view path) { return PrefabTemplates::Current().Get(path); }

}  // namespace engine
