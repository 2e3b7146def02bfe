/*
 * Registers the light's fields and enum names for scene files and answers which lights are on.
 * OnEnable() and OnDisable() keep the RenderRegistry's list up to date, and All() and Main() read
 * that list, so a disabled light drops out of both.
 */
#include "engine/render/Light.h"

#include "engine/content/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace engine {
namespace {

[[maybe_unused]] const bool kTypes = RegisterEnum<LightType>(
    "LightType", {{"DIRECTIONAL", LightType::DIRECTIONAL}, {"POINT", LightType::POINT}});
[[maybe_unused]] const bool kShadows = RegisterEnum<LightShadows>(
    "LightShadows", {{"NONE", LightShadows::NONE}, {"HARD", LightShadows::HARD}, {"SOFT", LightShadows::SOFT}});

}  // namespace

LUMORA_COMPONENT(engine::Light, Light) {
  // "type" names the component in a scene file, so the field goes by another name there.
  t.Field("lightType", &Light::type);
  t.Field("color", &Light::color);
  t.Field("intensity", &Light::intensity);
  t.Field("range", &Light::range);
  t.Field("shadows", &Light::shadows);
  t.Field("shadowStrength", &Light::shadowStrength);
  t.Field("cullingMask", &Light::cullingMask);
}

Light* Light::Main() {
  // Point lights are skipped, and with several directional lights the earliest in the list wins.
  for (Light* l : All())
    if (l->type == LightType::DIRECTIONAL) return l;
  return nullptr;
}

const std::vector<Light*>& Light::All() {
  // All() returns a reference, so the empty list must outlive the call when there is no registry.
  static const std::vector<Light*> kNone;
  RenderRegistry* registry = RenderRegistry::Find();
  return registry ? registry->lights() : kNone;
}

glm::vec3 Light::direction() const { return transform()->forward(); }

void Light::OnEnable() { RenderRegistry::Current().Add(this); }

void Light::OnDisable() {
  if (RenderRegistry* r = RenderRegistry::Find()) r->Remove(this);
}

}  // namespace engine
