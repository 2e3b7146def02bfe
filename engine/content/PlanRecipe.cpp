#include "engine/content/PlanRecipe.h"

#include <filesystem>
#include <unordered_map>

#include "engine/content/Reflect.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"

namespace engine::content_detail {
namespace {

struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Cache {
  std::filesystem::path root;  // recipes are dropped when the content folder changes
  std::unordered_map<std::string, std::shared_ptr<const PlanRecipe>, StringHash, std::equal_to<>> recipes;
};

Cache& TheCache() {
  static Cache cache;
  if (cache.root != Resources::ContentRoot()) {
    cache.recipes.clear();
    cache.root = Resources::ContentRoot();
  }
  return cache;
}

// Field reads during a replay. Any error, and any reference that was not asked for in the
// same place when the recipe was recorded, spoils the replay: the caller plans afresh and the
// planner reports it properly.
class ReplayContext final : public ReadContext {
 public:
  ReplayContext(const PlanRecipe& recipe, ObjectPlan& plan, const std::vector<PlannedObject*>& objects)
      : recipe_(recipe), plan_(plan), objects_(objects) {}

  void Error(std::string) override { failed = true; }

  void DeferReference(const Json& value, std::function<bool(Object*)> assign, std::string expected) override {
    if (next_ >= recipe_.references.size() || recipe_.references[next_].value != &value) {
      failed = true;
      return;
    }
    const PlanRecipe::Reference& recorded = recipe_.references[next_++];
    if (recorded.dropped) return;
    PlannedReference& ref = plan_.references.emplace_back();
    ref.kind = recorded.kind;
    ref.target = recorded.target == PlanRecipe::kNone ? nullptr : objects_[recorded.target];
    ref.text = recorded.text;
    ref.assign = std::move(assign);
    ref.expected = std::move(expected);
    ref.where = recorded.where;
    ref.owner = owner;
    ref.field = recorded.field;
  }

  bool Complete() const { return !failed && next_ == recipe_.references.size(); }

  const Component* owner = nullptr;  // the component whose field is being read
  bool failed = false;

 private:
  const PlanRecipe& recipe_;
  ObjectPlan& plan_;
  const std::vector<PlannedObject*>& objects_;
  size_t next_ = 0;
};

}  // namespace

// The same rules as the planner's layer reader.
bool ReplayLayer(const Json& value, int& layer) {
  if (value.is_number_integer()) {
    const long long n = value.get<long long>();
    if (n < 0 || n > 31) return false;
    layer = static_cast<int>(n);
    return true;
  }
  if (!value.is_string()) return false;
  const int n = SceneLoader::ResolveLayer(value.get_ref<const std::string&>());
  if (n < 0 || n > 31) return false;
  layer = n;
  return true;
}

bool IsCurrent(const PlanRecipe& recipe) {
  for (const auto& [path, document] : recipe.documents) {
    auto now = Resources::LoadJson(path);
    if (!now || *now != document) return false;
  }
  return true;
}

std::vector<PlannedObject*> RebuildObjects(const PlanRecipe& recipe, std::vector<std::unique_ptr<PlannedObject>>& roots) {
  std::vector<PlannedObject*> objects;
  objects.reserve(recipe.objects.size());
  for (const PlanRecipe::Object& o : recipe.objects) {
    auto node = std::make_unique<PlannedObject>();
    node->name = o.name;
    node->tag = o.tag;
    node->layer = o.layer;
    node->active = o.active;
    node->position = o.position;
    node->rotation = o.rotation;
    node->scale = o.scale;
    objects.push_back(node.get());
    if (o.parent == PlanRecipe::kNone) {
      roots.push_back(std::move(node));
    } else {
      node->parent = objects[o.parent];
      objects[o.parent]->children.push_back(std::move(node));
    }
  }
  return objects;
}

std::optional<ObjectPlan> Replay(const PlanRecipe& recipe) {
  ObjectPlan plan;
  plan.file = recipe.file;
  plan.objectCount = recipe.objectCount;

  const std::vector<PlannedObject*> objects = RebuildObjects(recipe, plan.roots);

  plan.references.reserve(recipe.references.size());
  std::vector<Component*> components(recipe.componentCount, nullptr);
  ReplayContext context(recipe, plan, objects);
  for (const PlanRecipe::Step& step : recipe.steps) {
    switch (step.kind) {
      case PlanRecipe::Step::Kind::CREATE: {
        PlannedObject& node = *objects[step.object];
        node.components.push_back(step.type->create());
        node.types.push_back(step.type);
        components[step.component] = node.components.back().get();
        break;
      }
      case PlanRecipe::Step::Kind::ENABLE:
        components[step.component]->SetEnabled(step.enabled);
        break;
      case PlanRecipe::Step::Kind::READ:
        context.owner = components[step.component];
        step.field->read(*components[step.component], *step.value, context);
        break;
      case PlanRecipe::Step::Kind::LAYER:
        if (!ReplayLayer(*step.value, objects[step.object]->layer)) context.failed = true;
        break;
    }
    if (context.failed) return std::nullopt;
  }
  if (!context.Complete()) return std::nullopt;
  return plan;
}

std::shared_ptr<const PlanRecipe> FindRecipe(std::string_view file) {
  Cache& cache = TheCache();
  auto it = cache.recipes.find(file);
  return it == cache.recipes.end() ? nullptr : it->second;
}

void KeepRecipe(std::shared_ptr<const PlanRecipe> recipe) {
  Cache& cache = TheCache();
  std::string file = recipe->file;
  cache.recipes.insert_or_assign(std::move(file), std::move(recipe));
}

void ForgetRecipe(std::string_view file) {
  Cache& cache = TheCache();
  if (auto it = cache.recipes.find(file); it != cache.recipes.end()) cache.recipes.erase(it);
}

}  // namespace engine::content_detail
