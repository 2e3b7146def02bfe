// PrefabTemplates: one template object per prefab path, built from its file on first use and
// kept for the rest of the run. Templates are what {"asset": "Prefabs/X"} references and
// Resources::LoadPrefab("Prefabs/X") return; game code copies them with Instantiate().
//
// Templates sit, inactive and never awakened, under one holder object in the
// DontDestroyOnLoad scene. The holder itself is inactive, so nothing below it is ever active
// in the hierarchy: GameObject::Find, FindWithTag and FindObjectOfType (without
// includeInactive) never see a template, and the runtime never updates one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/core/Result.h"
#include "engine/core/Runtime.h"

namespace engine {

class GameObject;

class PrefabTemplates final : public Subsystem {
 public:
  /// The name of the hidden holder (a name no content path can produce).
  static constexpr const char* kHolderName = "[Prefab Templates]";

  explicit PrefabTemplates(Runtime& runtime);
  ~PrefabTemplates() override;
  /// The running runtime's cache (made on first use).
  static PrefabTemplates& Current();

  /// The template of the prefab at `path`, built once. Errors name the file and field path.
  Result<GameObject*> Get(std::string_view path);
  /// Destroys every template (tools that reload content).
  void Clear();

 private:
  GameObject& Holder();

  Runtime& runtime_;
  Ref<GameObject> holder_;
  std::unordered_map<std::string, Ref<GameObject>> templates_;
  std::filesystem::path contentRoot_;  // templates are dropped when the content folder changes
};

}  // namespace engine
