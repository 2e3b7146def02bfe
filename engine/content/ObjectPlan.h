// ObjectPlan: a scene or prefab file read into a tree of planned objects and fully checked
// before any GameObject exists. Components are already made and their fields read (they are
// not attached to anything yet); prefab instances are expanded with their overrides; every
// path and id reference is bound to the planned object it names. Only references to prefab
// templates ({"asset": ...}) and the kind check of a reference ("a Ref<Enemy> needs an
// Enemy on that object") wait for the real objects (SceneLoader does that part).
//
// Used by SceneLoader; the format itself is described in docs/content-format.md.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/LoadErrors.h"

namespace engine {

class Component;
class GameObject;
class Object;
struct TypeInfo;

struct PlannedObject {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  glm::vec3 position{0.0f};  // local, metres
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  std::vector<std::unique_ptr<Component>> components;
  std::vector<const TypeInfo*> types;  // the registered type of each component, while planning
  std::vector<std::unique_ptr<PlannedObject>> children;
  PlannedObject* parent = nullptr;
  GameObject* object = nullptr;  // set once the object is built
};

struct PlannedReference {
  enum class Kind { OBJECT, ASSET };
  Kind kind = Kind::OBJECT;
  PlannedObject* target = nullptr;  // OBJECT: the planned object named by the path or id
  std::string text;                 // as written (a path, "id hero", or the asset path)
  std::function<bool(Object*)> assign;
  std::string expected;  // "GameObject", "EnemyController", ...
  std::string where;     // "file: field.path", for messages
  // Which field wrote it: an override of the same field replaces it.
  const Component* owner = nullptr;
  std::string field;
};

struct ObjectPlan {
  std::vector<std::unique_ptr<PlannedObject>> roots;
  std::vector<PlannedReference> references;
  /// The file name used in messages (the content file, or the name given to a document).
  std::string file;
  size_t objectCount = 0;

  ObjectPlan();
  ~ObjectPlan();
  ObjectPlan(ObjectPlan&&) noexcept;
  ObjectPlan& operator=(ObjectPlan&&) noexcept;
};

/// Reads the content file at `path` ("Scenes/GamePlay"). Errors go to `errors`; a plan with
/// errors must not be built.
ObjectPlan PlanAsset(std::string_view path, LoadErrors& errors);
/// Reads an already parsed document; `file` names it in messages. Prefab instances inside
/// are still loaded from the content folder.
ObjectPlan PlanDocument(const nlohmann::json& document, std::string file, LoadErrors& errors);

/// The file name of an asset path as messages show it ("content/Prefabs/Enemy.json").
std::string AssetFileName(std::string_view path);

}  // namespace engine
