// Finding components across the loaded scenes (the active one and DontDestroyOnLoad).
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace engine {

/// The first component of type T on an active object (or any object with includeInactive).
/// The answer is kept until something in the scenes changes, so asking every frame is cheap.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  struct Answer {
    uint64_t version = 0;
    const Runtime* runtime = nullptr;
    T* found = nullptr;
  };
  static Answer answers[2];
  Answer& answer = answers[includeInactive ? 1 : 0];
  const Runtime* runtime = Runtime::TryCurrent();
  if (answer.version == Runtime::SceneVersion() && answer.runtime == runtime) return answer.found;
  answer = {Runtime::SceneVersion(), runtime, nullptr};
  for (Scene* scene : SceneManager::Instance().LoadedScenes())
    for (const auto& go : scene->objects()) {
      if (!go || go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) continue;
      if (T* c = go->template GetComponent<T>()) return answer.found = c;
    }
  return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (Scene* scene : SceneManager::Instance().LoadedScenes())
    for (const auto& go : scene->objects()) {
      if (!go || go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) continue;
      go->GetComponents(out);
    }
  return out;
}

}  // namespace engine
