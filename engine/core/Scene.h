// Scene: the set of objects that live together and are dropped together on a scene load.
// SceneManager: loads scenes by name or build index at the end of the frame.
//
//   SceneManager::LoadScene("GamePlay");        // applied at the end of this frame
//   auto* op = SceneManager::LoadSceneAsync("GamePlay");
//   op->allowSceneActivation = false;           // progress stops at 0.9 until allowed
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  /// Index in the build list, or -1 for scenes made in code.
  int buildIndex() const { return buildIndex_; }

  /// Every object of the scene, roots and children, in creation order. While the scene is being
  /// cleared, the places of objects already deleted hold nullptr.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
  std::vector<GameObject*> GetRootGameObjects() const;

 private:
  friend class GameObject;
  friend class SceneManager;
  friend class Runtime;
  friend void DontDestroyOnLoad(GameObject*);

  GameObject* Adopt(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> Release(GameObject* object);
  /// Removes and deletes every object (OnDisable/OnDestroy are called first).
  void Clear();

  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  bool clearing_ = false;  // released objects leave a hole instead of closing up the list
};

/// Progress of a scene load started with LoadSceneAsync.
struct AsyncOperation {
  float progress = 0.0f;  // 0.9 while activation is held back, 1 when done
  bool allowSceneActivation = true;
  bool isDone = false;
};

class SceneManager {
 public:
  /// Builds the named scene's objects into `scene`. Returns false and fills `error` on failure.
  using Builder = std::function<bool(Scene& scene, std::string& error)>;

  SceneManager();
  ~SceneManager();

  // Static access to the running runtime's scene manager.
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  static AsyncOperation* LoadSceneAsync(std::string_view name);
  static AsyncOperation* LoadSceneAsync(int buildIndex);
  static Scene* GetActiveScene();
  static SceneManager& Instance();

  /// The build list: index -> scene name. Index 0 is the scene the app starts with.
  void SetBuildScenes(std::vector<std::string> names) { buildScenes_ = std::move(names); }
  const std::vector<std::string>& buildScenes() const { return buildScenes_; }
  /// How a scene is made from its name (the content module registers the JSON loader).
  /// A name with a builder of its own (RegisterScene) uses that one instead.
  void SetDefaultBuilder(std::function<bool(Scene&, std::string& error)> builder) {
    defaultBuilder_ = std::move(builder);
  }
  void RegisterScene(std::string name, Builder builder);

  /// Loads a scene now (outside a frame: start-up and tests). Returns false on failure,
  /// in which case the previous scene stays. Errors are logged.
  bool LoadNow(std::string_view name);

  Scene* active() const { return active_.get(); }
  /// Where DontDestroyOnLoad objects live.
  Scene& persistent() { return persistent_; }
  /// Why the last load failed ("" when it succeeded).
  const std::string& lastError() const { return lastError_; }
  /// Both scenes, active first.
  std::vector<Scene*> LoadedScenes();
  /// The name of the scene being loaded at the end of this frame, if any.
  const std::optional<std::string>& pendingLoad() const { return pending_; }

 private:
  friend class Runtime;
  /// Applies a pending load; called by the runtime at the end of the frame.
  void ApplyPendingLoad();
  void Request(std::string name);
  std::string NameOf(int buildIndex) const;
  int IndexOf(std::string_view name) const;

  std::vector<std::string> buildScenes_;
  std::function<bool(Scene&, std::string&)> defaultBuilder_;
  std::vector<std::pair<std::string, Builder>> builders_;
  std::unique_ptr<Scene> active_;
  Scene persistent_{"DontDestroyOnLoad", -1};
  std::optional<std::string> pending_;
  std::string lastError_;
  std::unique_ptr<AsyncOperation> async_;
  // Operations replaced by a newer request stay alive until the next scene switch, so a
  // holder of the old pointer (a boot screen polling it) never reads freed memory.
  std::vector<std::unique_ptr<AsyncOperation>> retiredAsync_;
};

}  // namespace engine
