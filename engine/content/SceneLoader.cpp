/*
 * Turns a checked plan of objects into live ones in a scene. Each entry point fills an ObjectPlan
 * and a LoadErrors, then hands both to Finish, which stops on a planning error, calls Build and
 * finally switches the roots on. Build uses up the plan: Make moves names, tags and components out
 * of it and leaves in every node the object made from it, which the reference loop then reads.
 */
#include "engine/content/SceneLoader.h"

#include <cassert>

#include "engine/content/LoadErrors.h"
#include "engine/content/ObjectPlan.h"
#include "engine/content/PrefabTemplates.h"
#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Local static, so it exists from the first call on; an empty function means no resolver is set.
std::function<int(std::string_view)>& LayerResolver() {
  static std::function<int(std::string_view)> resolver;
  return resolver;
}

// Roots are made inactive (their own flag waits in the plan); below an inactive root every
// object takes its flag from the file at once, since nothing can wake up yet.
GameObject* Make(PlannedObject& node, Scene& scene, Transform* parent, bool isRoot) {
  // Create returns an object that already counts as active, and AddComponent runs Awake at once on
  // an active object. The root is therefore switched off before any component is attached.
  GameObject* go = GameObject::Create(std::move(node.name), &scene);
  if (isRoot) go->SetActive(false);
  if (parent) go->transform()->SetParent(parent, false);
  if (!isRoot) go->SetActive(node.active);
  go->SetTag(std::move(node.tag));
  go->SetLayer(node.layer);
  Transform* t = go->transform();
  t->SetLocalPosition(node.position);
  t->SetLocalRotation(node.rotation);
  t->SetLocalScale(node.scale);
  go->ReserveComponents(node.components.size());
  for (auto& c : node.components) go->AddComponent(std::move(c));
  node.components.clear();
  // Build looks here for the target of a reference to an object of the same plan.
  node.object = go;
  for (auto& child : node.children) Make(*child, scene, t, false);
  return go;
}

// Activation waits until every root has its references, because an Awake in the first root may
// already use an object of the last.
Result<std::vector<GameObject*>> Finish(ObjectPlan& plan, Scene& scene, Transform* parent, LoadErrors& errors) {
  using R = Result<std::vector<GameObject*>>;
  if (!errors.empty()) return R::Failure(errors.Join());
  std::vector<GameObject*> roots = SceneLoader::Build(plan, scene, parent, errors);
  if (!errors.empty()) return R::Failure(errors.Join());
  // Handles: an Awake may destroy another root.
  std::vector<Ref<GameObject>> handles(roots.begin(), roots.end());
  // Build makes roots in plan order, so index i names the same root in both lists. A root planned
  // as inactive simply stays off.
  for (size_t i = 0; i < handles.size(); ++i)
    if (GameObject* root = handles[i].Get()) root->SetActive(plan.roots[i]->active);
  return roots;
}

}  // namespace

void SceneLoader::SetLayerResolver(std::function<int(std::string_view)> resolver) {
  LayerResolver() = std::move(resolver);
}

// Without a resolver "Default" gives 0 and a name such as "Enemy" gives -1.
int SceneLoader::ResolveLayer(std::string_view name) {
  if (const auto& resolver = LayerResolver()) return resolver(name);
  return name == "Default" ? 0 : -1;
}

// Works in two passes, so a reference may point to an object that comes later in the file or under
// another root. The error list must be empty on entry, since its state at the end decides between
// keeping and destroying the roots.
std::vector<GameObject*> SceneLoader::Build(ObjectPlan& plan, Scene& scene, Transform* parent, LoadErrors& errors,
                                            const std::function<void(const std::vector<GameObject*>&)>& made) {
  assert(errors.empty() && "a plan with errors is never built");
  std::vector<GameObject*> roots;
  roots.reserve(plan.roots.size());
  for (auto& root : plan.roots) roots.push_back(Make(*root, scene, parent, true));
  // The roots are complete trees by now, but their references are not set yet.
  if (made) made(roots);

  for (PlannedReference& ref : plan.references) {
    Object* target = nullptr;
    if (ref.kind == PlannedReference::Kind::ASSET) {
      auto prefab = PrefabTemplates::Current().Get(ref.text);
      if (!prefab) {
        errors.Add(ref.where, "cannot load prefab \"" + ref.text + "\":\n  " + prefab.error());
        // Goes on with the next reference, so one load reports all the bad ones together.
        continue;
      }
      target = *prefab;
    } else {
      target = ref.target->object;
    }
    if (!ref.assign(target)) errors.Add(ref.where, "\"" + ref.text + "\" has no " + ref.expected + " component");
  }
  if (errors.empty()) return roots;
  for (GameObject* root : roots) DestroyImmediate(root);  // never awakened: no callbacks run
  return {};
}

Result<std::vector<GameObject*>> SceneLoader::LoadInto(Scene& scene, std::string_view path) {
  LoadErrors errors;
  ObjectPlan plan = PlanAsset(path, errors);
  return Finish(plan, scene, nullptr, errors);
}

Result<std::vector<GameObject*>> SceneLoader::LoadDocumentInto(Scene& scene, const nlohmann::json& document,
                                                               std::string_view file) {
  LoadErrors errors;
  ObjectPlan plan = PlanDocument(document, std::string(file), errors);
  return Finish(plan, scene, nullptr, errors);
}

Result<GameObject*> SceneLoader::Instantiate(std::string_view path, Transform* parent) {
  LoadErrors errors;
  ObjectPlan plan = PlanAsset(path, errors);
  // Counted only for a plan without errors, so a failed one gets no second, misleading message.
  // The added line makes Finish fail, hence front() below is reached with exactly one root.
  if (errors.empty() && plan.roots.size() != 1)
    errors.AddLine(plan.file + ": holds " + std::to_string(plan.roots.size()) + " objects; a prefab is one object");
  Scene* scene = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
  auto roots = Finish(plan, *scene, parent, errors);
  if (!roots) return Result<GameObject*>::Failure(roots.error());
  return roots->front();
}

void SceneLoader::InstallSceneBuilder(SceneManager& scenes) {
  scenes.SetDefaultBuilder([](Scene& scene, std::string& error) {
    auto roots = LoadInto(scene, "Scenes/" + scene.name());
    if (!roots) error = roots.error();
    return roots.ok();
  });
}

}  // namespace engine
