// PlanRecipe: what planning a content file did, kept so that the next PlanAsset of the same
// file does it again without walking the JSON. Every bot attempt and every scene change plans
// the game scene, the level and their prefabs anew; most of that time went into finding keys,
// checking them and building field paths for messages, all of which give the same answer as
// long as the files are the same.
//
// A recipe holds the finished values of each planned object (name, tag, flags, transform) and
// the steps that made its components, in the order the planner took them: create a component,
// set its enabled flag, read one field from its JSON value, set a layer. Field reads run again
// on replay, since their codecs may look at other content (materials, animator controllers)
// and must see it as it is now; layer names are resolved again for the same reason.
//
// Only plans without errors are recorded. A recipe is used only while every file it was read
// from gives the same parsed document (Resources::LoadJson notices a changed file by its size
// and modification time), and a replay that does not go exactly as recorded (a field reports an
// error, a reference appears that was not there) is thrown away and the file planned afresh,
// so messages are always those of a full planning.
//
// The recipe of a prefab also serves every placement of that prefab inside other files: the
// planner makes the placed object from it instead of walking the prefab's JSON again.
//
// Internal to the content module (ObjectPlan.cpp records and replays placed prefabs,
// PlanRecipe.cpp keeps recipes and replays whole files).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/ObjectPlan.h"

namespace engine {

using Json = nlohmann::json;
struct FieldInfo;
struct TypeInfo;

namespace content_detail {

struct PlanRecipe {
  static constexpr size_t kNone = static_cast<size_t>(-1);

  /// A planned object as planning left it, overrides applied. Objects are in tree pre-order.
  struct Object {
    std::string name;
    std::string tag;
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    size_t parent = kNone;  // index of the parent object; kNone for a root
    size_t children = 0;    // how many objects name this one their parent
    size_t components = 0;  // how many CREATE steps make a component on it
  };

  struct Step {
    enum class Kind { CREATE, ENABLE, READ, LAYER };
    Kind kind = Kind::CREATE;
    size_t component = 0;              // components are numbered in creation order
    size_t object = 0;                 // CREATE, LAYER: the object's index
    const TypeInfo* type = nullptr;    // CREATE
    const FieldInfo* field = nullptr;  // READ
    const Json* value = nullptr;       // READ, LAYER: inside one of `documents`
    bool enabled = true;               // ENABLE
  };

  /// Every reference a field asked for, in order, also those an override replaced later.
  struct Reference {
    bool dropped = false;  // replaced by an override: not part of the plan
    PlannedReference::Kind kind = PlannedReference::Kind::OBJECT;
    size_t target = kNone;          // OBJECT: the object's index
    const Json* value = nullptr;    // the value as written, to check the replay asks the same
    std::string text;
    std::string where;
    std::string field;
  };

  std::string file;
  size_t objectCount = 0;
  size_t componentCount = 0;
  /// The deepest prefab nesting planning checked (0 when the file places no prefab): placed
  /// inside another file, the file's prefabs nest that much deeper.
  size_t prefabDepth = 0;
  std::vector<Object> objects;
  std::vector<Step> steps;
  std::vector<Reference> references;
  /// Every file planning read (asset path and document); also keeps the values above alive.
  std::vector<std::pair<std::string, std::shared_ptr<const Json>>> documents;
};

/// Whether every file of `recipe` still gives the document it was made from.
bool IsCurrent(const PlanRecipe& recipe);
/// The plan made again from `recipe`, or nothing when the replay did not go as recorded.
std::optional<ObjectPlan> Replay(const PlanRecipe& recipe);
/// The recipe's objects made again with their values and links, roots appended to `roots`,
/// with room for their components (and their types when `withTypes`); returns every object
/// by its index in the recipe.
std::vector<PlannedObject*> RebuildObjects(const PlanRecipe& recipe, std::vector<std::unique_ptr<PlannedObject>>& roots,
                                           bool withTypes);

/// Told of every step a replay takes, in order: a planning that records its own recipe while
/// it makes a placed prefab from the prefab's recipe.
class ReplayWatcher {
 public:
  virtual ~ReplayWatcher() = default;
  virtual void Create(PlannedObject& node, const Component& component, const TypeInfo& type) = 0;
  virtual void Enable(const Component& component, bool enabled) = 0;
  virtual void Read(const Component& component, const FieldInfo& field, const Json& value) = 0;
  virtual void Layer(PlannedObject& node, const Json& value) = 0;
  /// A reference joined plan.references, with its value as written.
  virtual void Reference(const Json& value) = 0;
};

/// Takes the recipe's steps again on `objects` (from RebuildObjects): makes the components,
/// reads their fields and sets layers, adding the references to `plan`. A reference that an
/// override inside a prefab replaced joins the plan without its assignment when
/// `keepReplaced` (as planning the prefab inline does, where overrides may still come and look
/// for components by type), else it is left out and PlannedObject::types stays empty, since
/// such a plan is built at once. `made` gets the components made. False when the replay did
/// not go as recorded.
bool ReplaySteps(const PlanRecipe& recipe, const std::vector<PlannedObject*>& objects, ObjectPlan& plan,
                 bool keepReplaced, ReplayWatcher* watcher, std::vector<const Component*>& made);
/// A layer step again: a number, or a name for SceneLoader's resolver. False when the planner
/// would have refused it.
bool ReplayLayer(const Json& value, int& layer);

/// The kept recipe of a content file (its resolved file name), or null.
std::shared_ptr<const PlanRecipe> FindRecipe(std::string_view file);
void KeepRecipe(std::shared_ptr<const PlanRecipe> recipe);
void ForgetRecipe(std::string_view file);

}  // namespace content_detail
}  // namespace engine
