// SceneLoader: builds scenes, levels and prefabs from the JSON files under content/
// (docs/content-format.md describes the format for level designers).
//
//   SceneLoader::SetLayerResolver([](std::string_view n) { return Physics::NameToLayer(n); });
//   SceneLoader::InstallSceneBuilder(runtime.scenes());   // "GamePlay" -> Scenes/GamePlay.json
//   auto level = SceneLoader::Instantiate("Levels/Level 7", levelRoot->transform());
//   if (!level) Log::Error(level.error());                // file and field path of each fault
//
// A file is read and checked completely before it is built; a file with any error builds
// nothing. Objects are made with their activation held back, every reference is set, and only
// then are the roots activated, so Awake and OnEnable run in tree order and already see their
// references.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace engine {

class GameObject;
class LoadErrors;
class Scene;
class SceneManager;
class Transform;
struct ObjectPlan;

class SceneLoader {
 public:
  /// Layer names to numbers 0..31 (a negative result means "no such layer"). By default only
  /// "Default" (0) is known; the app plugs in the physics layer names. Null restores the default.
  static void SetLayerResolver(std::function<int(std::string_view)> resolver);
  static int ResolveLayer(std::string_view name);

  /// Builds the file at `path` ("Scenes/GamePlay": several roots, or one prefab object) into
  /// `scene` and activates it. Returns the new roots in file order.
  static Result<std::vector<GameObject*>> LoadInto(Scene& scene, std::string_view path);
  /// The same from a parsed document; `file` names it in error messages.
  static Result<std::vector<GameObject*>> LoadDocumentInto(Scene& scene, const nlohmann::json& document,
                                                           std::string_view file);
  /// Builds the prefab (or level) at `path` as a new object under `parent` (at the root of the
  /// active scene when null), keeping the file's local transform, and activates it.
  static Result<GameObject*> Instantiate(std::string_view path, Transform* parent = nullptr);

  /// Makes SceneManager build each scene from "Scenes/<name>".
  static void InstallSceneBuilder(SceneManager& scenes);

  /// The building step on its own (for the prefab template cache): makes every planned object
  /// in `scene` with each root inactive (under `parent` when given), calls `made` with the roots,
  /// then sets every reference. On an error everything made is destroyed again (nothing was
  /// awakened) and an empty list is returned. The roots stay inactive: the caller activates them.
  static std::vector<GameObject*> Build(ObjectPlan& plan, Scene& scene, Transform* parent, LoadErrors& errors,
                                        const std::function<void(const std::vector<GameObject*>&)>& made = {});
};

}  // namespace engine
