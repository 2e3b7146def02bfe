// Finding components across the loaded scenes (the active one and DontDestroyOnLoad).
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

/// The first component of type T on an active object (or any object with includeInactive).
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (Scene* scene : SceneManager::Instance().LoadedScenes())
    for (const auto& go : scene->objects()) {
      if (go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) continue;
      if (T* c = go->template GetComponent<T>()) return c;
    }
  return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (Scene* scene : SceneManager::Instance().LoadedScenes())
    for (const auto& go : scene->objects()) {
      if (go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) continue;
      go->GetComponents(out);
    }
  return out;
}

}  // namespace engine
