/*
 * Rebuilds an ObjectPlan from a recorded recipe and keeps such recipes in one static cache keyed
 * by file name. Replay recreates the object tree first, then runs the recorded steps in order to
 * create components, set their enabled state, read fields and set layers. References that turn up
 * during field reads are matched against the recorded list, which already holds their targets as
 * indexes into the rebuilt objects. One failed step or mismatch abandons the whole plan.
 */
#include "engine/content/PlanRecipe.h"

#include <filesystem>
#include <unordered_map>

#include "engine/content/Reflect.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"

namespace engine::content_detail {
namespace {

// Together with std::equal_to<>, is_transparent lets find() take a string_view without building a
// std::string.
struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Cache {
  std::filesystem::path root;  // recipes are dropped when the content folder changes
  std::unordered_map<std::string, std::shared_ptr<const PlanRecipe>, StringHash, std::equal_to<>> recipes;
};

// Every access goes through here, so a changed content root empties the cache before any lookup or
// insert. Recipes already handed out live on through their shared_ptr.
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
  ReplayContext(const PlanRecipe& recipe, ObjectPlan& plan, const std::vector<PlannedObject*>& objects,
                bool keepReplaced, ReplayWatcher* watcher)
      : recipe_(recipe), plan_(plan), objects_(objects), keepReplaced_(keepReplaced), watcher_(watcher) {}

  void Error(std::string) override { failed = true; }

  void DeferReference(const Json& value, std::function<bool(Object*)> assign, std::string expected) override {
    // Compares addresses, not contents: a field reader must pass on the very JSON node it was
    // given or a node inside it, since an equal copy fails the replay.
    if (next_ >= recipe_.references.size() || recipe_.references[next_].value != &value) {
      failed = true;
      return;
    }
    const PlanRecipe::Reference& recorded = recipe_.references[next_++];
    // A dropped reference still uses up its slot, or the next one would be compared with the wrong
    // entry. With keepReplaced it stays in the list with an empty assign, so plan and recipe
    // indexes line up.
    if (recorded.dropped && !keepReplaced_) return;
    PlannedReference& ref = plan_.references.emplace_back();
    ref.kind = recorded.kind;
    ref.target = recorded.target == PlanRecipe::kNone ? nullptr : objects_[recorded.target];
    ref.text = recorded.text;
    if (!recorded.dropped) ref.assign = std::move(assign);
    ref.expected = std::move(expected);
    ref.where = recorded.where;
    ref.owner = owner;
    ref.field = recorded.field;
    if (watcher_) watcher_->Reference(value);
  }

  // Also catches a replay that asked for too few references: with 3 recorded and 2 requested, no
  // error was raised but next_ stops at 2.
  bool Complete() const { return !failed && next_ == recipe_.references.size(); }

  const Component* owner = nullptr;  // the component whose field is being read
  bool failed = false;

 private:
  const PlanRecipe& recipe_;
  ObjectPlan& plan_;
  const std::vector<PlannedObject*>& objects_;
  bool keepReplaced_;
  ReplayWatcher* watcher_;
  size_t next_ = 0;
};

}  // namespace

// The same rules as the planner's layer reader.
bool ReplayLayer(const Json& value, int& layer) {
  if (value.is_number_integer()) {
    // Range-checked at full width before narrowing; 4294967296 cast to int first could pass as
    // layer 0. On failure `layer` keeps its old value.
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

// One document that fails to load or differs makes the whole recipe stale. Neither FindRecipe nor
// Replay calls this, so checking is up to their caller.
bool IsCurrent(const PlanRecipe& recipe) {
  for (const auto& [path, document] : recipe.documents) {
    auto now = Resources::LoadJson(path);
    if (!now || *now != document) return false;
  }
  return true;
}

std::vector<PlannedObject*> RebuildObjects(const PlanRecipe& recipe, std::vector<std::unique_ptr<PlannedObject>>& roots,
                                           bool withTypes) {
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
    node->children.reserve(o.children);
    node->components.reserve(o.components);
    if (withTypes) node->types.reserve(o.components);
    // The raw pointer stays valid when the unique_ptr moves into its parent or the roots. Parents
    // must precede their children in the recipe, because objects[o.parent] is looked up while the
    // list is still growing.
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

// Returns false at the first failure, leaving `plan`, the objects and `made` partly filled. `made`
// lists components in creation order.
bool ReplaySteps(const PlanRecipe& recipe, const std::vector<PlannedObject*>& objects, ObjectPlan& plan,
                 bool keepReplaced, ReplayWatcher* watcher, std::vector<const Component*>& made) {
  // Indexed by the recipe's component number. Entries are null until their CREATE step runs, so
  // that step must come before any ENABLE or READ of the same component.
  std::vector<Component*> components(recipe.componentCount, nullptr);
  ReplayContext context(recipe, plan, objects, keepReplaced, watcher);
  for (const PlanRecipe::Step& step : recipe.steps) {
    switch (step.kind) {
      case PlanRecipe::Step::Kind::CREATE: {
        PlannedObject& node = *objects[step.object];
        node.components.push_back(step.type->create());
        if (keepReplaced) node.types.push_back(step.type);
        Component* c = components[step.component] = node.components.back().get();
        made.push_back(c);
        if (watcher) watcher->Create(node, *c, *step.type);
        break;
      }
      case PlanRecipe::Step::Kind::ENABLE:
        components[step.component]->SetEnabled(step.enabled);
        if (watcher) watcher->Enable(*components[step.component], step.enabled);
        break;
      case PlanRecipe::Step::Kind::READ:
        if (watcher) watcher->Read(*components[step.component], *step.field, *step.value);
        // Must be set before the read, as DeferReference copies it into each reference the field
        // produces.
        context.owner = components[step.component];
        step.field->read(*components[step.component], *step.value, context);
        break;
      case PlanRecipe::Step::Kind::LAYER:
        if (!ReplayLayer(*step.value, objects[step.object]->layer)) context.failed = true;
        if (watcher) watcher->Layer(*objects[step.object], *step.value);
        break;
    }
    if (context.failed) return false;
  }
  return context.Complete();
}

std::optional<ObjectPlan> Replay(const PlanRecipe& recipe) {
  ObjectPlan plan;
  plan.file = recipe.file;
  plan.objectCount = recipe.objectCount;
  const std::vector<PlannedObject*> objects = RebuildObjects(recipe, plan.roots, false);
  plan.references.reserve(recipe.references.size());
  std::vector<const Component*> made;
  // Returning here destroys the half-built plan along with the components it owns.
  if (!ReplaySteps(recipe, objects, plan, false, nullptr, made)) return std::nullopt;
  return plan;
}

std::shared_ptr<const PlanRecipe> FindRecipe(std::string_view file) {
  Cache& cache = TheCache();
  auto it = cache.recipes.find(file);
  return it == cache.recipes.end() ? nullptr : it->second;
}

// Replaces any recipe already stored under the same file name.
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
