// Resources: the game's content, loaded by the paths the game names ("Levels/Level 7",
// "Material/EnemyDie2"). A path is relative to the content root, uses '/' and leaves out the
// file extension. Paths with "..", absolute paths, backslashes or characters outside
// letters, digits, space, '_', '-', '.', '/' are refused, so a name read from a file or a
// remote value can never reach outside the content folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace engine {

class GameObject;

class Resources {
 public:
  /// The folder that holds the content (set by the app from --content-dir; tests set it too).
  static void SetContentRoot(std::filesystem::path root);
  static const std::filesystem::path& ContentRoot();

  /// Whether `path` is a safe asset path as described above.
  static bool IsSafePath(std::string_view path);
  /// The file of an asset path with the given extension (".json", ".wav"), or an error for
  /// an unsafe path. The file may not exist.
  static Result<std::filesystem::path> FileOf(std::string_view path, std::string_view extension);
  static bool Exists(std::string_view path, std::string_view extension = ".json");

  /// Parses "<root>/<path>.json" once and keeps it; later loads share the parsed document
  /// until the file is written (its size or modification time differs), when it is read again.
  /// Errors name the file (and the line for a syntax error).
  static Result<std::shared_ptr<const nlohmann::json>> LoadJson(std::string_view path);
  /// Forgets every cached document (content reloaded by tools).
  static void ClearCache();

  /// The template object of a prefab ("Prefabs/FxBlood"), built once and kept inactive in
  /// DontDestroyOnLoad (PrefabTemplates.h); copy it with Instantiate().
  static Result<GameObject*> LoadPrefab(std::string_view path);
};

}  // namespace engine
