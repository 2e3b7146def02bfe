/*
 * Turns a JSON document into an ObjectPlan: a tree of planned objects with their components made,
 * and a list of references to connect later. PlanAsset first tries a kept recipe; otherwise
 * Planner walks the JSON while Recorder notes each step, and an error-free plan leaves a recipe
 * behind. Within one file all objects are planned before its paths and ids are resolved, since a
 * reference may name an object further down. Prefabs are expanded where they are placed, by
 * replaying their recipe or by planning them inline with a scope and error path of their own.
 */
#include "engine/content/ObjectPlan.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <deque>
#include <unordered_map>
#include <utility>

#include "engine/content/PlanRecipe.h"
#include "engine/content/Reflect.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"

namespace engine {

ObjectPlan::ObjectPlan() = default;
ObjectPlan::~ObjectPlan() = default;
ObjectPlan::ObjectPlan(ObjectPlan&&) noexcept = default;
ObjectPlan& ObjectPlan::operator=(ObjectPlan&&) noexcept = default;

// The result names the file in errors and is also the key under which recipes are looked up, so
// PlanAsset and ReplayPrefab both build it here. A path that cannot be turned into a file name is
// used as written.
std::string AssetFileName(std::string_view path) {
  auto file = Resources::FileOf(path, ".json");
  return file ? file->string() : std::string(path);
}

namespace {

// A runaway nesting of prefabs stops here instead of eating the memory.
constexpr size_t kMaxObjects = 200000;
// Compared with the length of prefabStack_. An asset planned by PlanAsset takes the first place
// itself and leaves 31 levels below it; a document from PlanDocument takes none and leaves 32.
constexpr size_t kMaxPrefabDepth = 32;

// PlanObject uses a key's position in this list as an index, so a new key needs the same place in
// ObjectKey and a larger ObjectMembers.
const std::vector<std::string_view> kObjectKeys = {"name",      "id",         "tag",      "layer",  "active",
                                                   "transform", "components", "children", "prefab", "overrides"};
// Indices into kObjectKeys, for the values PlanObject finds in one pass.
enum ObjectKey : size_t { kName, kId, kTag, kLayer, kActive, kTransform, kComponents, kChildren, kPrefab, kOverrides };
using ObjectMembers = std::array<const Json*, 10>;
const std::vector<std::string_view> kTransformKeys = {"position", "rotation", "scale"};
const std::vector<std::string_view> kOverrideKeys = {"active", "tag", "layer", "transform", "components"};

bool Contains(const std::vector<std::string_view>& keys, std::string_view key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The pointer leads into the document itself, so it is good only while that document is kept
// alive.
const Json* Member(const Json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// One file's namespace for references: paths start at its roots, ids are its own.
struct FileScope {
  std::string file;
  // Filled when all top objects of the file are planned, just before its references are resolved.
  std::vector<PlannedObject*> roots;
  std::unordered_map<std::string, PlannedObject*> ids;
  // Where this file's entries in the planner's pending_ begin; entries before it belong to the
  // files that are placing this one.
  size_t firstPending = 0;
};

// A path or id reference that waits for its file to be complete.
struct PendingReference {
  size_t reference;  // index into plan.references
  FileScope* scope;
  PlannedObject* holder;  // the object whose component holds the field
  bool byId;
};

using content_detail::PlanRecipe;

// Writes down what the planner does to make components, for PlanRecipe. Objects and
// components are remembered by address while planning and numbered when it is done.
class Recorder final : public content_detail::ReplayWatcher {
 public:
  // Steps keep bare pointers into the JSON, so the recipe must hold every document they come from.
  // Documents are told apart by address, not by path or content.
  void Document(std::string path, std::shared_ptr<const Json> document) {
    for (const auto& [unused, known] : recipe_->documents)
      if (known == document) return;  // a prefab placed many times is checked once
    recipe_->documents.emplace_back(std::move(path), std::move(document));
  }
  // Components are numbered in the order they are made. The object has no number yet, so its
  // address is kept in stepObjects_ until Finish numbers the tree.
  void Create(PlannedObject& node, const Component& component, const TypeInfo& type) override {
    const size_t id = componentIds_.size();
    componentIds_.emplace(&component, id);
    last_ = {&component, id};
    PlanRecipe::Step& step = Add(PlanRecipe::Step::Kind::CREATE, component);
    step.type = &type;
    stepObjects_.back() = &node;
  }
  void Enable(const Component& component, bool enabled) override {
    Add(PlanRecipe::Step::Kind::ENABLE, component).enabled = enabled;
  }
  // Keeps the addresses of the field and of the JSON value, not copies of them.
  void Read(const Component& component, const FieldInfo& field, const Json& value) override {
    PlanRecipe::Step& step = Add(PlanRecipe::Step::Kind::READ, component);
    step.field = &field;
    step.value = &value;
  }
  // The step keeps the layer as written, a name or a number, rather than the resolved one.
  void Layer(PlannedObject& node, const Json& value) override {
    PlanRecipe::Step& step = recipe_->steps.emplace_back();
    step.kind = PlanRecipe::Step::Kind::LAYER;
    step.value = &value;
    stepObjects_.push_back(&node);
  }
  /// Called for each reference as it joins plan.references, with the value as written.
  void Reference(const Json& value) override { referenceValues_.push_back(&value); }
  // Keeps the deepest nesting seen. A prefab placed directly in a recorded asset reports 1, so 0
  // means that the asset places no prefabs.
  void PrefabDepth(size_t depth) { recipe_->prefabDepth = std::max(recipe_->prefabDepth, depth); }

  /// How far the recording has got, to go back to when a prefab replay is abandoned.
  struct Mark {
    size_t steps, references;
  };
  Mark Here() const { return {recipe_->steps.size(), referenceValues_.size()}; }
  // Takes back all that a given-up replay recorded. The components it made leave componentIds_,
  // because the map's size supplies the next number, and last_ is cleared since its address may
  // belong to a component about to be destroyed.
  void Rewind(const Mark& mark, const std::vector<const Component*>& made) {
    recipe_->steps.resize(mark.steps);
    stepObjects_.resize(mark.steps);
    referenceValues_.resize(mark.references);
    for (const Component* c : made) componentIds_.erase(c);
    last_ = {};
  }

  /// The recipe of a finished plan without errors; null if something in it cannot be replayed.
  /// `references` is the plan's list before the replaced ones are dropped.
  std::shared_ptr<const PlanRecipe> Finish(const ObjectPlan& plan, const std::vector<PlannedReference>& references) {
    // References and their written values are paired by index from here on, so lists of different
    // length cannot become a recipe.
    if (references.size() != referenceValues_.size()) return nullptr;
    std::unordered_map<const PlannedObject*, size_t> index;
    index.reserve(plan.objectCount);
    recipe_->objects.reserve(plan.objectCount);
    objects_.reserve(plan.objectCount);
    // Numbers the tree parents first, so a parent has a lower index than its children.
    for (const auto& root : plan.roots) AddObject(*root, PlanRecipe::kNone, index);
    // Every component must sit on its object in the order it was made.
    std::vector<size_t> expectedSlot(recipe_->objects.size(), 0);
    for (size_t i = 0; i < recipe_->steps.size(); ++i) {
      PlanRecipe::Step& step = recipe_->steps[i];
      if (step.kind == PlanRecipe::Step::Kind::CREATE || step.kind == PlanRecipe::Step::Kind::LAYER) {
        const auto it = index.find(stepObjects_[i]);
        if (it == index.end()) return nullptr;
        step.object = it->second;
      }
      if (step.kind == PlanRecipe::Step::Kind::CREATE) {
        const PlannedObject& node = *stepObjects_[i];
        // The n-th component made for an object must sit in its slot n. If steps make components 4
        // and 7 for one object, its slots 0 and 1 must hold just these two in that order.
        const size_t slot = expectedSlot[step.object]++;
        ++recipe_->objects[step.object].components;
        if (slot >= node.components.size() || componentIds_.at(node.components[slot].get()) != step.component)
          return nullptr;
      }
    }
    // The check from the other side: a component on an object that no CREATE step accounts for
    // also rules out a recipe.
    for (size_t i = 0; i < recipe_->objects.size(); ++i)
      if (expectedSlot[i] != objects_[i]->components.size()) return nullptr;
    for (size_t i = 0; i < references.size(); ++i) {
      const PlannedReference& ref = references[i];
      PlanRecipe::Reference& kept = recipe_->references.emplace_back();
      // A replaced reference stays in the list with this mark instead of being left out, so the
      // other entries keep their positions.
      kept.dropped = !ref.assign;
      kept.kind = ref.kind;
      kept.value = referenceValues_[i];
      kept.text = ref.text;
      kept.where = ref.where;
      kept.field = ref.field;
      // Only a live object reference has a target inside the tree to turn into a number; an asset
      // reference gets by with its text.
      if (kept.dropped || ref.kind != PlannedReference::Kind::OBJECT) continue;
      const auto it = index.find(ref.target);
      if (it == index.end()) return nullptr;
      kept.target = it->second;
    }
    recipe_->file = plan.file;
    recipe_->objectCount = plan.objectCount;
    recipe_->componentCount = componentIds_.size();
    // Hands the recipe over and leaves the recorder empty, so Finish is the last call a recorder
    // takes.
    return std::move(recipe_);
  }

 private:
  // Each added step gets one entry in stepObjects_, null unless the caller fills it in, so both
  // lists share their indices. The returned reference is good until the next step is added.
  PlanRecipe::Step& Add(PlanRecipe::Step::Kind kind, const Component& component) {
    PlanRecipe::Step& step = recipe_->steps.emplace_back();
    step.kind = kind;
    // A component's fields are read right after it is made; overrides go back to older ones.
    step.component = last_.first == &component ? last_.second : componentIds_.at(&component);
    stepObjects_.push_back(nullptr);
    return step;
  }

  void AddObject(const PlannedObject& node, size_t parent, std::unordered_map<const PlannedObject*, size_t>& index) {
    const size_t self = recipe_->objects.size();
    index.emplace(&node, self);
    objects_.push_back(&node);
    // o must be filled in before the recursion below, which grows the same vector and may move it.
    // The values are those at the end of planning, with overrides already applied.
    PlanRecipe::Object& o = recipe_->objects.emplace_back();
    o.name = node.name;
    o.tag = node.tag;
    o.layer = node.layer;
    o.active = node.active;
    o.position = node.position;
    o.rotation = node.rotation;
    o.scale = node.scale;
    o.parent = parent;
    o.children = node.children.size();
    for (const auto& child : node.children) AddObject(*child, self, index);
  }

  std::shared_ptr<PlanRecipe> recipe_ = std::make_shared<PlanRecipe>();
  std::vector<const PlannedObject*> stepObjects_;  // per step: its object (CREATE, LAYER)
  std::vector<const PlannedObject*> objects_;      // by recipe index
  std::unordered_map<const Component*, size_t> componentIds_;
  std::pair<const Component*, size_t> last_{nullptr, 0};  // the component made last, and its number
  std::vector<const Json*> referenceValues_;
};

// Plans one top document and all prefabs nested in it. The nested files share plan_, pending_ and
// the error count, while cursor_, prefabStack_ and overrideScanFrom_ are changed for an inner file
// or instance and must be put back when it is done.
class Planner {
 public:
  Planner(ObjectPlan& plan, LoadErrors& errors, Recorder* recorder = nullptr)
      : plan_(plan), errors_(errors), recorder_(recorder) {}

  void PlanTop(const Json& document, std::string topAsset) {
    // With the asset itself on the stack, a prefab that places itself is caught at its first
    // placement. A document without an asset path leaves the stack empty.
    if (!topAsset.empty()) prefabStack_.push_back(std::move(topAsset));
    FileScope& scope = NewScope(plan_.file);
    cursor_ = {&scope.file, {}};
    plan_.roots = PlanFile(document, scope);
    auto& refs = plan_.references;
    // Must come before the erase below: Finish pairs the references with the recorded values by
    // index, and the replaced ones are still among them. The planner's own count decides, because
    // errors_ may hold errors of other loads.
    if (recorder_ && errorEvents_ == 0) recipe_ = recorder_->Finish(plan_, refs);
    refs.erase(std::remove_if(refs.begin(), refs.end(), [](const PlannedReference& r) { return !r.assign; }), refs.end());
  }

  // ---- errors and the field path -----------------------------------------------------

  std::string Where() const { return cursor_.path.empty() ? *cursor_.file : *cursor_.file + ": " + cursor_.path; }

  // Every error of the planner has to pass through here, since errorEvents_ decides whether a
  // prefab counts as failed and whether a recipe is made.
  void ErrorAtWhere(std::string_view where, std::string_view message) {
    ++errorEvents_;
    errors_.Add(where, message);
  }
  void Error(std::string_view message) { ErrorAtWhere(Where(), message); }
  /// After PlanTop: the recipe of an error-free plan when recording (see PlanRecipe.h).
  std::shared_ptr<const PlanRecipe> TakeRecipe() { return std::move(recipe_); }
  void ErrorAt(std::string_view segment, std::string_view message) {
    const size_t mark = Push(segment);
    Error(message);
    Pop(mark);
  }

  // Appends ".segment" (or "[i]" without the dot) and returns the length to go back to.
  size_t Push(std::string_view segment) {
    const size_t mark = cursor_.path.size();
    if (!cursor_.path.empty() && segment.front() != '[' && segment.front() != '(') cursor_.path += '.';
    cursor_.path += segment;
    return mark;
  }
  // Appends "name[index]" (".name[index]" below a parent), or "[index]" for an empty name.
  size_t PushIndex(std::string_view name, size_t index) {
    const size_t mark = name.empty() ? cursor_.path.size() : Push(name);
    // Room for the 20 digits of the largest 64-bit index.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    cursor_.path.append(1, '[').append(digits, end).append(1, ']');
    return mark;
  }
  // A mark is just an earlier length of the one shared path, so marks are popped in the reverse
  // order of their pushes.
  void Pop(size_t mark) { cursor_.path.resize(mark); }
  // Adds a label such as "(Level)" after "objects[0]". It returns no mark: the Pop of the segment
  // it follows removes it too. A single-object file starts with an empty path and gets no label
  // there.
  void Annotate(std::string_view label) {
    if (!cursor_.path.empty() && !label.empty()) cursor_.path.append("(").append(label).append(")");
  }

  // ---- references ----------------------------------------------------------------------

  void Defer(const Json& value, std::function<bool(Object*)> assign, std::string expected, std::string where,
             const Component& owner, std::string_view field, PlannedObject* holder, FileScope& scope) {
    // The three written forms are a plain string for a path, {"id": ...} and {"asset": ...}. The
    // objects must have exactly one key, so an id with a second key beside it ends in the last
    // error. A refused value returns before anything is appended to the plan or the recorder.
    PlannedReference ref;
    ref.assign = std::move(assign);
    ref.expected = std::move(expected);
    ref.owner = &owner;
    ref.field = std::string(field);
    bool byId = false;
    if (value.is_string()) {
      ref.text = value.get<std::string>();
      if (ref.text.empty()) return ErrorAtWhere(where, "an empty reference (write null for none)");
    } else if (const Json* id = value.is_object() && value.size() == 1 ? Member(value, "id") : nullptr) {
      if (!id->is_string()) return ErrorAtWhere(where, std::string("expected an id string, found ") + JsonTypeName(*id));
      ref.text = id->get<std::string>();
      byId = true;
    } else if (const Json* asset = value.is_object() && value.size() == 1 ? Member(value, "asset") : nullptr) {
      if (!asset->is_string())
        return ErrorAtWhere(where, std::string("expected a prefab path, found ") + JsonTypeName(*asset));
      ref.text = asset->get<std::string>();
      if (!Resources::IsSafePath(ref.text)) return ErrorAtWhere(where, "unsafe asset path \"" + ref.text + "\"");
      ref.kind = PlannedReference::Kind::ASSET;
    } else {
      return ErrorAtWhere(where, std::string("expected a reference (\"Path/To/Object\", {\"id\": ...} or "
                                             "{\"asset\": \"Prefabs/...\"}), found ") +
                                     JsonTypeName(value));
    }
    ref.where = std::move(where);
    plan_.references.push_back(std::move(ref));
    // Must run once for each entry added to plan_.references; Finish refuses a recipe when the two
    // lists differ in length.
    if (recorder_) recorder_->Reference(value);
    if (plan_.references.back().kind == PlannedReference::Kind::OBJECT)
      pending_.push_back({plan_.references.size() - 1, &scope, holder, byId});
  }

  // An override replaces what the prefab wrote into the same field, references included.
  // Only the instance's own references can belong to its components: the scan starts where
  // its prefab began.
  void DropReferences(const Component& owner, std::string_view field) {
    // Replaced entries lose their assign function but keep their place, because pending_ and the
    // recorder refer to references by index. ResolveScope skips them and PlanTop erases them at
    // the end.
    auto& refs = plan_.references;
    for (size_t i = overrideScanFrom_; i < refs.size(); ++i)
      if (refs[i].owner == &owner && refs[i].field == field) refs[i].assign = nullptr;
  }

 private:
  struct Cursor {
    const std::string* file = nullptr;
    std::string path;
  };

  FileScope& NewScope(std::string file) {
    FileScope& scope = scopes_.emplace_back();
    scope.file = std::move(file);
    scope.firstPending = pending_.size();
    return scope;
  }

  std::vector<std::unique_ptr<PlannedObject>> PlanFile(const Json& document, FileScope& scope);
  std::unique_ptr<PlannedObject> PlanObject(const Json& j, FileScope& scope, PlannedObject* parent);
  std::unique_ptr<PlannedObject> ExpandPrefab(const Json& value);
  std::unique_ptr<PlannedObject> ReplayPrefab(const std::string& path);
  void ReadComponents(PlannedObject& node, const Json& list, FileScope& scope);
  void ReadField(Component& component, const TypeInfo& type, const std::string& key, const Json& value,
                 PlannedObject& holder, FileScope& scope, bool isOverride = false);
  void ReadTransform(PlannedObject& node, const Json& j);
  bool ReadLayer(const Json& j, PlannedObject& node);
  void ApplyOverrides(PlannedObject& root, const Json& overrides, FileScope& scope, const std::string& prefab);
  void ResolveScope(FileScope& scope);
  PlannedObject* ResolvePath(FileScope& scope, PlannedObject* holder, std::string_view path, std::string& problem);

  ObjectPlan& plan_;
  LoadErrors& errors_;
  Recorder* recorder_ = nullptr;
  std::shared_ptr<const PlanRecipe> recipe_;
  // Compared before and after an inline prefab to see whether it failed, which must also work when
  // its errors were reported before.
  size_t errorEvents_ = 0;  // counts repeats too, unlike errors_
  Cursor cursor_;
  // A deque, because cursor_ and pending_ point at scopes while nested files add more, and growing
  // at the end does not move its elements.
  std::deque<FileScope> scopes_;
  std::vector<PendingReference> pending_;
  std::vector<std::string> prefabStack_;
  // The first entry of plan_.references that came with the prefab instance whose overrides are
  // being applied.
  size_t overrideScanFrom_ = 0;
  // Keeps the limit to one message; otherwise each further object would report it again.
  bool tooManyObjects_ = false;
};

// Reads a field of a component; errors name the field, references remember it.
class FieldContext final : public ReadContext {
 public:
  // Made on the stack for a single field read and holds only references and a view, so nothing
  // deferred may keep hold of the context itself. Defer copies the field name for that reason.
  FieldContext(Planner& planner, const Component& owner, std::string_view field, const Json& value,
               PlannedObject& holder, FileScope& scope)
      : planner_(planner), owner_(owner), field_(field), value_(value), holder_(holder), scope_(scope) {}

  void Error(std::string message) override {
    // Element readers prefix "[i]: "; fold that into the path.
    std::string where = planner_.Where();
    // With the path at "points", the message "[2]: expected a number" is reported at "points[2]"
    // as "expected a number". The loop also folds nested indices, and a bracket without "]: "
    // stays in the message.
    std::string_view m = message;
    while (!m.empty() && m.front() == '[') {
      const size_t close = m.find("]: ");
      if (close == std::string_view::npos) break;
      where.append(m.substr(0, close + 1));
      m.remove_prefix(close + 3);
    }
    planner_.ErrorAtWhere(where, m);
  }

  void DeferReference(const Json& value, std::function<bool(Object*)> assign, std::string expected) override {
    std::string where = planner_.Where();
    // The element is found by its address, so the index is added only when the reader passes the
    // array's own element and not a copy of it.
    if (value_.is_array() && &value != &value_)
      for (size_t i = 0; i < value_.size(); ++i)
        if (&value_[i] == &value) where += '[' + std::to_string(i) + ']';
    planner_.Defer(value, std::move(assign), std::move(expected), std::move(where), owner_, field_, &holder_, scope_);
  }

 private:
  Planner& planner_;
  const Component& owner_;
  std::string_view field_;
  const Json& value_;
  PlannedObject& holder_;
  FileScope& scope_;
};

// For values that are not component fields (transform vectors): errors only.
class PlainContext final : public ReadContext {
 public:
  explicit PlainContext(Planner& planner) : planner_(planner) {}
  void Error(std::string message) override { planner_.Error(message); }
  // A transform has no reference fields, so one turning up here is reported and assign is dropped.
  void DeferReference(const Json&, std::function<bool(Object*)>, std::string) override {
    planner_.Error("a reference is not allowed here");
  }

 private:
  Planner& planner_;
};

std::vector<std::unique_ptr<PlannedObject>> Planner::PlanFile(const Json& document, FileScope& scope) {
  std::vector<std::unique_ptr<PlannedObject>> roots;
  if (!document.is_object()) {
    Error(std::string("expected {\"objects\": [...]} or one object, found ") + JsonTypeName(document));
  } else if (const Json* objects = Member(document, "objects")) {
    // Only the scene form is checked here; in the single-object form PlanObject reports unknown
    // keys itself.
    for (const auto& [key, value] : document.items())
      if (key != "objects") ErrorAt(key, "unknown top-level key \"" + key + "\" (a scene file holds only \"objects\")");
    if (!objects->is_array()) {
      ErrorAt("objects", std::string("expected an array of objects, found ") + JsonTypeName(*objects));
    } else {
      for (size_t i = 0; i < objects->size(); ++i) {
        const size_t mark = PushIndex("objects", i);
        // A refused object is left out and the loop goes on, so one load also reports the errors
        // of the objects after it.
        if (auto node = PlanObject((*objects)[i], scope, nullptr)) roots.push_back(std::move(node));
        Pop(mark);
      }
    }
  } else if (auto node = PlanObject(document, scope, nullptr)) {
    roots.push_back(std::move(node));
  }
  // These pointers stay good after roots is returned, since moving the list moves only the owners
  // and not the objects.
  for (auto& r : roots) scope.roots.push_back(r.get());
  ResolveScope(scope);
  return roots;
}

// The order of the parts matters: the prefab comes first, the instance's own name, tag, layer,
// active flag and transform are laid over it, then its overrides, and only then its own components
// and children. Override paths therefore find only what the prefab brought along. Returns null,
// with the error reported, for a value that is no object or once the object limit is passed.
std::unique_ptr<PlannedObject> Planner::PlanObject(const Json& j, FileScope& scope, PlannedObject* parent) {
  if (!j.is_object()) {
    Error(std::string("expected an object, found ") + JsonTypeName(j));
    return nullptr;
  }
  if (++plan_.objectCount > kMaxObjects) {
    if (!tooManyObjects_) Error("more than " + std::to_string(kMaxObjects) + " objects (prefabs nested too much?)");
    tooManyObjects_ = true;
    return nullptr;
  }
  // One pass over the keys finds every known one (a scene has thousands of objects).
  ObjectMembers members{};
  bool anyUnknown = false;
  for (const auto& [key, value] : j.items()) {
    const auto known = std::find(kObjectKeys.begin(), kObjectKeys.end(), key);
    if (known == kObjectKeys.end())
      anyUnknown = true;
    else
      members[static_cast<size_t>(known - kObjectKeys.begin())] = &value;
  }
  const Json* name = members[kName];
  // Done before any other key is reported, so that errors carry the object's name. That is also
  // why the first pass only notes unknown keys and a second one reports them.
  if (name && name->is_string()) Annotate(name->get_ref<const std::string&>());
  if (anyUnknown)
    for (const auto& [key, value] : j.items())
      if (!Contains(kObjectKeys, key)) ErrorAt(key, "unknown key \"" + key + "\"" + SuggestName(key, kObjectKeys));

  std::unique_ptr<PlannedObject> node;
  const Json* prefab = members[kPrefab];
  bool expanded = false;
  // References added from here until the prefab is expanded are the prefab's own. If 10 exist now
  // and the prefab brings 4, an override has to look only from index 10 on.
  const size_t referencesBefore = plan_.references.size();
  if (prefab) {
    const size_t mark = Push("prefab");
    node = ExpandPrefab(*prefab);
    Pop(mark);
    expanded = node != nullptr;
    if (expanded && !name) Annotate(node->name);
  }
  // A failed prefab still gets a stand-in, so the instance's own fields are checked too.
  if (!node) node = std::make_unique<PlannedObject>();
  // The prefab's root had no parent while its own file was resolved, so a ".." inside the prefab
  // cannot climb into the file that places it.
  node->parent = parent;

  // An instance may leave out its name and then keeps the prefab's. A plain object must have one.
  if (name) {
    if (name->is_string())
      node->name = name->get<std::string>();
    else
      ErrorAt("name", std::string("expected a string, found ") + JsonTypeName(*name));
  } else if (!prefab) {
    Error("missing \"name\"");
  }
  if (const Json* tag = members[kTag]) {
    if (tag->is_string())
      node->tag = tag->get<std::string>();
    else
      ErrorAt("tag", std::string("expected a string, found ") + JsonTypeName(*tag));
  }
  if (const Json* layer = members[kLayer]) {
    const size_t mark = Push("layer");
    ReadLayer(*layer, *node);
    Pop(mark);
  }
  if (const Json* active = members[kActive]) {
    if (active->is_boolean())
      node->active = active->get<bool>();
    else
      ErrorAt("active", std::string("expected true or false, found ") + JsonTypeName(*active));
  }
  if (const Json* transform = members[kTransform]) {
    const size_t mark = Push("transform");
    ReadTransform(*node, *transform);
    Pop(mark);
  }
  if (const Json* overrides = members[kOverrides]) {
    const size_t mark = Push("overrides");
    if (!prefab)
      Error("only a prefab instance (an object with \"prefab\") has overrides");
    else if (expanded) {
      const size_t outerScan = std::exchange(overrideScanFrom_, referencesBefore);
      ApplyOverrides(*node, *overrides, scope, prefab->get<std::string>());
      overrideScanFrom_ = outerScan;
    }
    Pop(mark);
  }
  if (const Json* components = members[kComponents]) {
    const size_t mark = Push("components");
    // Passes the placing file's scope, so the paths and ids in an instance's own components refer
    // to that file and not to the prefab's.
    ReadComponents(*node, *components, scope);
    Pop(mark);
  }
  if (const Json* children = members[kChildren]) {
    if (!children->is_array()) {
      ErrorAt("children", std::string("expected an array of objects, found ") + JsonTypeName(*children));
    } else {
      for (size_t i = 0; i < children->size(); ++i) {
        const size_t mark = PushIndex("children", i);
        if (auto child = PlanObject((*children)[i], scope, node.get())) node->children.push_back(std::move(child));
        Pop(mark);
      }
    }
  }
  // Ids belong to the file they are written in: two instances of one prefab do not clash over the
  // ids inside it, and an id on an instance names the root of its expanded prefab.
  if (const Json* id = members[kId]) {
    if (!id->is_string() || id->get_ref<const std::string&>().empty())
      ErrorAt("id", std::string("expected a non-empty string, found ") + JsonTypeName(*id));
    else if (!scope.ids.emplace(id->get<std::string>(), node.get()).second)
      ErrorAt("id", "id \"" + id->get<std::string>() + "\" is used twice in this file");
  }
  return node;
}

// Returns the prefab's single root, or null after an error has been reported. The load, the loop
// check and the depth check come before the replay, so a recipe cannot bypass them.
std::unique_ptr<PlannedObject> Planner::ExpandPrefab(const Json& value) {
  if (!value.is_string()) {
    Error(std::string("expected a prefab path, found ") + JsonTypeName(value));
    return nullptr;
  }
  const std::string path = value.get<std::string>();
  if (!Resources::IsSafePath(path)) {
    Error("unsafe asset path \"" + path + "\"");
    return nullptr;
  }
  // When A places B and B places A, the second A is found on the stack and the message shows the
  // chain A -> B -> A.
  if (std::find(prefabStack_.begin(), prefabStack_.end(), path) != prefabStack_.end()) {
    std::string chain;
    for (const std::string& p : prefabStack_) chain += p + " -> ";
    Error("prefab \"" + path + "\" includes itself (" + chain + path + ")");
    return nullptr;
  }
  if (prefabStack_.size() >= kMaxPrefabDepth) {
    Error("prefabs nested more than " + std::to_string(kMaxPrefabDepth) + " deep");
    return nullptr;
  }
  if (recorder_) recorder_->PrefabDepth(prefabStack_.size());
  auto document = Resources::LoadJson(path);
  if (!document) {
    Error(document.error());
    return nullptr;
  }
  const std::shared_ptr<const Json> keep = *document;  // ClearCache must not pull it away mid-read
  // Noted before the replay is tried, so the recipe being recorded holds this document whichever
  // way the prefab is made.
  if (recorder_) recorder_->Document(path, keep);
  if (auto replayed = ReplayPrefab(path)) return replayed;

  prefabStack_.push_back(path);
  FileScope& scope = NewScope(AssetFileName(path));
  // Inside the prefab, errors name the prefab's file with a path from its top. The outer file and
  // path are put back afterwards.
  Cursor outer = std::exchange(cursor_, Cursor{&scope.file, {}});
  const size_t errorsBefore = errorEvents_;
  auto roots = PlanFile(*keep, scope);
  cursor_ = std::move(outer);
  prefabStack_.pop_back();

  // The errors were reported where they arose, so the instance adds none of its own.
  if (errorEvents_ != errorsBefore) return nullptr;
  if (roots.size() != 1) {
    Error("\"" + path + "\" holds " + std::to_string(roots.size()) + " objects; a prefab is one object");
    return nullptr;
  }
  return std::move(roots.front());
}

// Prefabs whose own planning is under way (below), so that prefabs placing each other do not
// start each other's planning without end.
std::vector<std::string>& PrefabsPlannedAside() {
  // Shared by all planners: each PlanAsset call makes a new Planner with its own prefabStack_,
  // which cannot show what the planners further out are busy with.
  static std::vector<std::string> paths;
  return paths;
}

// A prefab placed again is made from its recipe (PlanRecipe.h) instead of walking its JSON; the
// first placement plans the prefab on its own once to make the recipe. Null when that cannot be
// done exactly as planning inline would (an error anywhere, nested too deep, too many objects):
// the caller then plans it inline and reports what is wrong.
std::unique_ptr<PlannedObject> Planner::ReplayPrefab(const std::string& path) {
  const std::string file = AssetFileName(path);
  std::shared_ptr<const PlanRecipe> recipe = content_detail::FindRecipe(file);
  if (!recipe || !content_detail::IsCurrent(*recipe)) {
    auto& aside = PrefabsPlannedAside();
    // The caller then plans the prefab inline, where prefabStack_ finds the loop and reports it.
    if (std::find(aside.begin(), aside.end(), path) != aside.end()) return nullptr;
    aside.push_back(path);
    // Errors found here are thrown away, as is the plan. The inline planning that follows a
    // failure meets them again and reports them to the real list.
    LoadErrors unused;
    PlanAsset(path, unused);  // keeps a recipe when the prefab has no errors
    aside.pop_back();
    recipe = content_detail::FindRecipe(file);
    if (!recipe || !content_detail::IsCurrent(*recipe)) return nullptr;
  }
  // Planned on its own, the prefab's nesting started at 1; here it starts below this stack.
  if (recipe->prefabDepth > 0 && recipe->prefabDepth + prefabStack_.size() >= kMaxPrefabDepth) return nullptr;
  if (plan_.objectCount + recipe->objectCount > kMaxObjects) return nullptr;
  // A prefab file with several top objects can have a recipe of its own, but it cannot be placed;
  // inline planning gives the message for that.
  size_t roots = 0;
  for (const PlanRecipe::Object& o : recipe->objects) roots += o.parent == PlanRecipe::kNone;
  if (roots != 1) return nullptr;

  std::vector<std::unique_ptr<PlannedObject>> rebuilt;
  const std::vector<PlannedObject*> objects = content_detail::RebuildObjects(*recipe, rebuilt, true);
  std::unique_ptr<PlannedObject> root = std::move(rebuilt.front());

  // Remember the state before the replay, so that a failed one leaves neither references nor
  // recorded steps behind. pending_ needs no such care, because the replay is not given access to
  // it.
  const size_t referencesBefore = plan_.references.size();
  const Recorder::Mark mark = recorder_ ? recorder_->Here() : Recorder::Mark{};
  std::vector<const Component*> made;
  if (!content_detail::ReplaySteps(*recipe, objects, plan_, true, recorder_, made)) {
    plan_.references.resize(referencesBefore);
    if (recorder_) recorder_->Rewind(mark, made);
    return nullptr;
  }
  // Counts the same number of objects as inline planning would, on top of the one PlanObject
  // counted for the instance.
  plan_.objectCount += recipe->objectCount;
  if (recorder_) {
    recorder_->PrefabDepth(prefabStack_.size() + recipe->prefabDepth);
    // The replay did not open the prefabs nested in this one, yet the recorded steps point into
    // their JSON, so their documents must be held as well.
    for (const auto& [docPath, document] : recipe->documents) recorder_->Document(docPath, document);
  }
  return root;
}

void Planner::ReadComponents(PlannedObject& node, const Json& list, FileScope& scope) {
  if (!list.is_array()) {
    Error(std::string("expected an array of components, found ") + JsonTypeName(list));
    return;
  }
  const TypeRegistry& registry = TypeRegistry::Instance();
  for (size_t i = 0; i < list.size(); ++i) {
    const size_t mark = PushIndex({}, i);
    const Json& c = list[i];
    const Json* type = c.is_object() ? Member(c, "type") : nullptr;
    // Stays null whenever an entry cannot be made into a component, so one check after the chain
    // skips them all and the rest of the list is still read.
    const TypeInfo* info = nullptr;
    if (!c.is_object()) {
      Error(std::string("expected a component object, found ") + JsonTypeName(c));
    } else if (!type) {
      Error("missing \"type\"");
    } else if (!type->is_string()) {
      ErrorAt("type", std::string("expected a component type name, found ") + JsonTypeName(*type));
    } else if (!(info = registry.Find(type->get_ref<const std::string&>()))) {
      // The list of known names is put together only when there is an error to report.
      std::vector<std::string_view> known;
      const auto all = registry.All();
      for (const TypeInfo* t : all) known.push_back(t->name);
      const std::string& typeName = type->get_ref<const std::string&>();
      ErrorAt("type", "unknown component type \"" + typeName + "\"" + SuggestName(typeName, known));
    } else if (!info->create) {
      ErrorAt("type", info->name + " cannot be placed in a file (it is an abstract type)");
      info = nullptr;
    }
    if (!info) {
      Pop(mark);
      continue;
    }
    Annotate(info->name);
    std::unique_ptr<Component> component = info->create();
    // Must come before the first Enable or Read, which look up the number that Create gives the
    // component.
    if (recorder_) recorder_->Create(node, *component, *info);
    for (const auto& [key, value] : c.items()) {
      if (key == "type") continue;
      // Handled here because it is no field of the type registry; ReadField adds it by hand to the
      // names it can suggest.
      if (key == "enabled") {
        if (value.is_boolean()) {
          component->SetEnabled(value.get<bool>());
          if (recorder_) recorder_->Enable(*component, value.get<bool>());
        } else
          ErrorAt(key, std::string("expected true or false, found ") + JsonTypeName(value));
        continue;
      }
      ReadField(*component, *info, key, value, node, scope);
    }
    // components and types grow together, and ApplyOverrides uses one index for both. A component
    // with a faulty field is still added, so overrides do not report it as absent as well.
    node.components.push_back(std::move(component));
    node.types.push_back(info);
    Pop(mark);
  }
}

void Planner::ReadField(Component& component, const TypeInfo& type, const std::string& key, const Json& value,
                        PlannedObject& holder, FileScope& scope, bool isOverride) {
  const size_t mark = Push(key);
  if (const FieldInfo* field = type.FindField(key)) {
    // Must happen before the read: the new value may defer a reference for this same field, and
    // dropping afterwards would remove that one too.
    if (isOverride) DropReferences(component, key);
    if (recorder_) recorder_->Read(component, *field, value);
    FieldContext context(*this, component, key, value, holder, scope);
    field->read(component, value, context);
  } else {
    std::vector<std::string_view> known = {"enabled"};
    // Goes up through the base types, so inherited fields can be suggested as well.
    for (const TypeInfo* t = &type; t; t = t->Base())
      for (const FieldInfo& f : t->fields) known.push_back(f.name);
    Error("unknown field \"" + key + "\" of " + type.name + SuggestName(key, known));
  }
  Pop(mark);
}

void Planner::ReadTransform(PlannedObject& node, const Json& j) {
  if (!j.is_object()) {
    Error(std::string("expected {\"position\", \"rotation\", \"scale\"}, found ") + JsonTypeName(j));
    return;
  }
  PlainContext context(*this);
  // Only the keys present are changed, so an instance or override that gives just a position keeps
  // the prefab's rotation and scale.
  for (const auto& [key, value] : j.items()) {
    const size_t mark = Push(key);
    if (key == "position") {
      ReadFloats(&node.position[0], 3, value, context);
    } else if (key == "rotation") {
      glm::vec3 degrees{0.0f};
      // The file holds Euler angles in degrees. The rotation is set only after all three were
      // read, so a faulty value leaves the earlier one.
      if (ReadFloats(&degrees[0], 3, value, context)) node.rotation = EulerToQuat(degrees);
    } else if (key == "scale") {
      ReadFloats(&node.scale[0], 3, value, context);
    } else {
      Error("unknown key \"" + key + "\"" + SuggestName(key, kTransformKeys));
    }
    Pop(mark);
  }
}

bool Planner::ReadLayer(const Json& j, PlannedObject& node) {
  // A whole number written with a fraction, such as 3.0, is no integer in nlohmann and ends in the
  // last error.
  if (j.is_number_integer()) {
    const long long n = j.get<long long>();
    if (n < 0 || n > 31) {
      Error("layer " + std::to_string(n) + " is outside 0..31");
      return false;
    }
    node.layer = static_cast<int>(n);
    if (recorder_) recorder_->Layer(node, j);
    return true;
  }
  if (j.is_string()) {
    const int n = SceneLoader::ResolveLayer(j.get_ref<const std::string&>());
    // The resolved number gets the same range check as a written one, and anything outside it is
    // reported as an unknown name.
    if (n < 0 || n > 31) {
      Error("unknown layer \"" + j.get<std::string>() + "\"");
      return false;
    }
    node.layer = n;
    if (recorder_) recorder_->Layer(node, j);
    return true;
  }
  Error(std::string("expected a layer name or number, found ") + JsonTypeName(j));
  return false;
}

// Walks down by name only: "Arm/Hand" is the child Hand of the child Arm, and of several children
// with one name the first is taken. Dots have no special meaning here, and a slash at the end
// changes nothing.
PlannedObject* FindChild(PlannedObject& from, std::string_view path) {
  PlannedObject* current = &from;
  while (current && !path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    PlannedObject* next = nullptr;
    for (auto& c : current->children)
      if (c->name == part) {
        next = c.get();
        break;
      }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return current;
}

// Patches objects inside an expanded prefab. An entry that does not fit is reported and skipped
// while the others are still applied, and the scope passed in is that of the placing file, so
// references written in overrides are looked up there.
void Planner::ApplyOverrides(PlannedObject& root, const Json& overrides, FileScope& scope, const std::string& prefab) {
  if (!overrides.is_object()) {
    Error(std::string("expected {\"child/path\": {...}}, found ") + JsonTypeName(overrides));
    return;
  }
  const TypeRegistry& registry = TypeRegistry::Instance();
  for (const auto& [path, patch] : overrides.items()) {
    // Quoted and in brackets, because the key is itself a path with slashes.
    const size_t mark = Push("[\"" + path + "\"]");
    PlannedObject* target = path.empty() ? &root : FindChild(root, path);
    if (!target) {
      Error("prefab \"" + prefab + "\" has no object \"" + path + "\"");
    } else if (!patch.is_object()) {
      Error(std::string("expected an object, found ") + JsonTypeName(patch));
    } else {
      for (const auto& [key, value] : patch.items()) {
        const size_t keyMark = Push(key);
        if (key == "active") {
          if (value.is_boolean())
            target->active = value.get<bool>();
          else
            Error(std::string("expected true or false, found ") + JsonTypeName(value));
        } else if (key == "tag") {
          if (value.is_string())
            target->tag = value.get<std::string>();
          else
            Error(std::string("expected a string, found ") + JsonTypeName(value));
        } else if (key == "layer") {
          ReadLayer(value, *target);
        } else if (key == "transform") {
          ReadTransform(*target, value);
        } else if (key == "components") {
          if (!value.is_object()) {
            Error(std::string("expected {\"TypeName\": {\"field\": value}}, found ") + JsonTypeName(value));
          } else {
            for (const auto& [typeName, fields] : value.items()) {
              const size_t typeMark = Push(typeName);
              const TypeInfo* wanted = registry.Find(typeName);
              // An index equal to the size means that no component matched; an unknown type leaves
              // it so because the loop does not run.
              size_t index = target->types.size();
              // Takes the first component that is of the wanted type or derived from it, so an
              // override may name a base type.
              for (size_t i = 0; wanted && i < target->types.size(); ++i)
                if (target->types[i]->IsA(*wanted)) {
                  index = i;
                  break;
                }
              if (!wanted) {
                Error("unknown component type \"" + typeName + "\"");
              } else if (index == target->types.size()) {
                Error("\"" + (path.empty() ? target->name : path) + "\" in prefab \"" + prefab + "\" has no " +
                      typeName);
              } else if (!fields.is_object()) {
                Error(std::string("expected {\"field\": value}, found ") + JsonTypeName(fields));
              } else {
                Component& component = *target->components[index];
                for (const auto& [field, fieldValue] : fields.items()) {
                  if (field != "enabled") {
                    // Uses the component's actual type rather than the one named, so an override
                    // through a base type can still set fields of the derived one.
                    ReadField(component, *target->types[index], field, fieldValue, *target, scope, true);
                  } else if (fieldValue.is_boolean()) {
                    component.SetEnabled(fieldValue.get<bool>());
                    if (recorder_) recorder_->Enable(component, fieldValue.get<bool>());
                  } else {
                    ErrorAt(field, std::string("expected true or false, found ") + JsonTypeName(fieldValue));
                  }
                }
              }
              Pop(typeMark);
            }
          }
        } else {
          Error("unknown key \"" + key + "\"" + SuggestName(key, kOverrideKeys));
        }
        Pop(keyMark);
      }
    }
    Pop(mark);
  }
}

// Gives each waiting reference of this file its target object, or reports why there is none. It
// must run after the whole file is planned, when ids and roots are complete.
void Planner::ResolveScope(FileScope& scope) {
  for (size_t i = scope.firstPending; i < pending_.size(); ++i) {
    const PendingReference& p = pending_[i];
    PlannedReference& ref = plan_.references[p.reference];
    if (!ref.assign) continue;  // replaced by an override
    std::string problem;
    PlannedObject* target = nullptr;
    if (p.byId) {
      auto it = scope.ids.find(ref.text);
      if (it != scope.ids.end()) target = it->second;
      else problem = "no object with id \"" + ref.text + "\" in this file";
    } else {
      target = ResolvePath(scope, p.holder, ref.text, problem);
    }
    // Both lookups leave a text in problem when they find nothing, so the message is not empty.
    if (target)
      ref.target = target;
    else
      ErrorAtWhere(ref.where, problem);
  }
  // Leaves only the entries of the outer files. With 3 waiting outside and 2 from this prefab, the
  // list shrinks from 5 to 3 and the outer file goes on as before.
  pending_.resize(scope.firstPending);
}

PlannedObject* Planner::ResolvePath(FileScope& scope, PlannedObject* holder, std::string_view path,
                                    std::string& problem) {
  // A relative path starts at the object holding the component, any other at the top of the file.
  // From Gun below Enemy, "../Eye" goes up to Enemy and then to its child Eye.
  const bool relative = path == "." || path == ".." || path.starts_with("./") || path.starts_with("../");
  PlannedObject* current = relative ? holder : nullptr;
  // Serves only the message about going above the top.
  std::string walked;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    PlannedObject* next = nullptr;
    // Dots are steps only in a relative path; in a path from the top they are looked up as
    // ordinary names.
    if (relative && part == ".") {
      next = current;
    } else if (relative && part == "..") {
      next = current->parent;
      if (!next) {
        problem = "\"" + walked + (walked.empty() ? "" : "/") + "..\" goes above the top of this file";
        return nullptr;
      }
    } else if (!current) {
      // Only the first step of a path from the top comes here; once an object is found, further
      // names are searched among its children.
      for (PlannedObject* r : scope.roots)
        if (r->name == part) {
          next = r;
          break;
        }
      if (!next) {
        problem = "no object named \"" + std::string(part) + "\" at the top of this file";
        return nullptr;
      }
    } else {
      for (auto& c : current->children)
        if (c->name == part) {
          next = c.get();
          break;
        }
      if (!next) {
        problem = "\"" + current->name + "\" has no child \"" + std::string(part) + "\"";
        return nullptr;
      }
    }
    walked += (walked.empty() ? "" : "/") + std::string(part);
    current = next;
  }
  // Only an empty path gets here without an object, and Defer already turns those away.
  if (!current) problem = "an empty path";
  return current;
}

}  // namespace

// Errors go to the list while a plan is returned in any case: after a failed load it holds the
// file name and no objects. Callers must look at errors before they use the plan.
ObjectPlan PlanAsset(std::string_view path, LoadErrors& errors) {
  std::string file = AssetFileName(path);
  if (const auto recipe = content_detail::FindRecipe(file)) {
    if (content_detail::IsCurrent(*recipe))
      if (std::optional<ObjectPlan> plan = content_detail::Replay(*recipe)) return std::move(*plan);
    // Reached when the recipe is out of date or its replay gave no plan; the planning below can
    // then put a new one in its place.
    content_detail::ForgetRecipe(file);
  }

  ObjectPlan plan;
  plan.file = std::move(file);
  auto document = Resources::LoadJson(path);
  if (!document) {
    // Resources names the file (and the line of a syntax error); an unsafe path names itself.
    errors.AddLine(document.error());
    return plan;
  }
  const std::shared_ptr<const Json> keep = *document;
  Recorder recorder;
  // The top document goes in before planning starts, since the recorded steps will point into it.
  recorder.Document(std::string(path), keep);
  Planner planner(plan, errors, &recorder);
  planner.PlanTop(*keep, std::string(path));
  // An asset with errors leaves no recipe, so it is planned again on the next call and reports its
  // errors again.
  if (auto recipe = planner.TakeRecipe()) content_detail::KeepRecipe(std::move(recipe));
  return plan;
}

// Records nothing, because the document belongs to the caller and a recipe could not keep it
// alive. Prefabs placed in it still use recipes of their own.
ObjectPlan PlanDocument(const Json& document, std::string file, LoadErrors& errors) {
  ObjectPlan plan;
  plan.file = std::move(file);
  Planner(plan, errors).PlanTop(document, {});
  return plan;
}

}  // namespace engine
