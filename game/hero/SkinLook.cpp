/*
 * Passes the grey level of one source material on to the other meshes of a suit. Start collects
 * those meshes unless a list was given; LateUpdate then compares the source's level with the last
 * one passed on and writes only on a change.
 */
#include "game/hero/SkinLook.h"

#include <cmath>
#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"

LUMORA_COMPONENT(SkinLook, SkinLook) {
  t.Field("source", &SkinLook::source);
  t.Field("parts", &SkinLook::parts);
}

namespace {
// Materials under this folder are the hero's shared effects, not part of a skin.
bool IsSharedEffect(const engine::MeshRenderer& r) {
  const engine::SharedMaterial& m = r.sharedMaterial();
  // rfind from position 0 matches only a prefix; a path containing "/Skin" still counts as a suit
  // part.
  return m && m->assetPath().rfind("Material/Hero/", 0) == 0 && m->assetPath().find("/Skin") == std::string::npos;
}
}  // namespace

void SkinLook::Start() {
  if (!parts.empty()) return;
  for (engine::MeshRenderer* r : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true))
    if (r != source.Get() && !IsSharedEffect(*r)) parts.emplace_back(r);
}

void SkinLook::LateUpdate() {
  const engine::MeshRenderer* skin = source.Get();
  if (!skin) return;
  const float gray = skin->drawMaterial()->GetFloat("_GrayFactor");
  if (std::abs(gray - gray_) < 1e-4f) return;
  gray_ = gray;
  for (const engine::Ref<engine::MeshRenderer>& ref : parts)
    if (engine::MeshRenderer* r = ref.Get()) r->material().SetFloat("_GrayFactor", gray);
}
