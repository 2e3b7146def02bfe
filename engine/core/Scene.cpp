#include "engine/core/Scene.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { Clear(); }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& go : objects_)
    if (go && !go->transform()->parent()) roots.push_back(go.get());
  return roots;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object) {
  static uint64_t lastAdoptSerial = 0;
  GameObject* go = object.get();
  go->scene_ = this;
  go->sceneIndex_ = objects_.size();
  go->adoptSerial_ = ++lastAdoptSerial;
  objects_.push_back(std::move(object));
  Runtime::NoteSceneChange();
  // An object that comes with components (moved here from another scene) takes a new place
  // in the order the passes walk; a new object has only its transform so far.
  if (go->components().size() > 1) Runtime::NotePassListsStale();
  return go;
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
  // sceneIndex_ is where the object was adopted; releases before it only move it towards the
  // front. Searching from both ends finds it at once whether a whole scene is being cleared
  // from the front or a late object goes, without renumbering the rest on every release.
  size_t index = std::min(object->sceneIndex_, objects_.size() - 1);
  for (size_t front = 0; objects_[index].get() != object; ++front) {
    if (objects_[front].get() == object) {
      index = front;
      break;
    }
    --index;
  }
  std::unique_ptr<GameObject> owned = std::move(objects_[index]);
  // Clearing goes from the front, where closing up each gap would move the whole list.
  if (!clearing_) objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(index));
  owned->scene_ = nullptr;
  Runtime::NoteSceneChange();
  return owned;
}

void Scene::Clear() {
  // OnDestroy handlers may make or destroy objects; go on until nothing is left.
  const bool wasClearing = std::exchange(clearing_, true);
  while (!objects_.empty()) {
    std::vector<ObjectId> roots;
    for (const auto& go : objects_)
      if (go && !go->transform()->parent()) roots.push_back(go->Id());
    for (ObjectId id : roots)
      if (auto* go = static_cast<GameObject*>(Object::Resolve(id)); go && go->scene() == this) DestroyImmediate(go);
    std::erase(objects_, nullptr);
  }
  clearing_ = wasClearing;
}

SceneManager::SceneManager() : active_(std::make_unique<Scene>("Untitled", -1)) {}

SceneManager::~SceneManager() {
  active_.reset();
  persistent_.Clear();
}

SceneManager& SceneManager::Instance() { return Runtime::Current().scenes(); }
Scene* SceneManager::GetActiveScene() { return Instance().active(); }
void SceneManager::LoadScene(std::string_view name) { Instance().Request(std::string(name)); }
void SceneManager::LoadScene(int buildIndex) { Instance().Request(Instance().NameOf(buildIndex)); }

AsyncOperation* SceneManager::LoadSceneAsync(std::string_view name) {
  SceneManager& sm = Instance();
  sm.Request(std::string(name));
  sm.async_ = std::make_unique<AsyncOperation>();
  return sm.async_.get();
}

AsyncOperation* SceneManager::LoadSceneAsync(int buildIndex) {
  return LoadSceneAsync(Instance().NameOf(buildIndex));
}

void SceneManager::RegisterScene(std::string name, Builder builder) {
  for (auto& [n, b] : builders_)
    if (n == name) {
      b = std::move(builder);
      return;
    }
  builders_.emplace_back(std::move(name), std::move(builder));
}

std::vector<Scene*> SceneManager::LoadedScenes() { return {active_.get(), &persistent_}; }

void SceneManager::Request(std::string name) {
  pending_ = std::move(name);
  if (async_) retiredAsync_.push_back(std::move(async_));
}

std::string SceneManager::NameOf(int buildIndex) const {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildScenes_.size())) {
    Log::Error("scene build index " + std::to_string(buildIndex) + " is not in the build list");
    return {};
  }
  return buildScenes_[static_cast<size_t>(buildIndex)];
}

int SceneManager::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < buildScenes_.size(); ++i)
    if (buildScenes_[i] == name) return static_cast<int>(i);
  return -1;
}

void SceneManager::ApplyPendingLoad() {
  if (!pending_) return;
  if (async_ && !async_->allowSceneActivation) {
    async_->progress = 0.9f;
    return;
  }
  std::string name = std::move(*pending_);
  pending_.reset();
  retiredAsync_.clear();  // their holders belonged to the scene that goes now
  LoadNow(name);
  if (async_) {
    async_->progress = 1.0f;
    async_->isDone = true;
    // Kept until the next request, so a holder can still read isDone.
  }
}

bool SceneManager::LoadNow(std::string_view name) {
  const Builder* builder = nullptr;
  for (const auto& [n, b] : builders_)
    if (n == name) builder = &b;
  lastError_.clear();
  if (!builder && !defaultBuilder_) {
    lastError_ = "no way to build scene \"" + std::string(name) + "\"";
    Log::Error(lastError_);
    return false;
  }
  // The old scene goes first, so the new one's Awake never meets the old objects.
  active_->Clear();
  active_ = std::make_unique<Scene>(std::string(name), IndexOf(name));
  Runtime& rt = Runtime::Current();
  rt.time().levelLoadTime = rt.time().time;
  std::string error;
  const bool ok = builder ? (*builder)(*active_, error) : defaultBuilder_(*active_, error);
  if (!ok) {
    lastError_ = "scene \"" + std::string(name) + "\" failed to load: " + error;
    Log::Error(lastError_);
    return false;
  }
  rt.NotifySceneLoaded(*active_);
  return true;
}

}  // namespace engine
