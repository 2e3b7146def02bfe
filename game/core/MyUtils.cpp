/*
 * Stateless helpers that choose a render texture format the device supports and clone objects
 * under a parent with a given local transform.
 */
#include "game/core/MyUtils.h"

#include <glm/geometric.hpp>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SystemInfo.h"

namespace Utils {

engine::RenderTextureFormat MyUtils::GetRenderTextureFormat() {
  for (const engine::RenderTextureFormat format : kFormatPreference)
    if (engine::SystemInfo::SupportsRenderTextureFormat(format)) return format;
  return engine::RenderTextureFormat::DEFAULT;
}

engine::GameObject* MyUtils::createGO(engine::GameObject* original, engine::Transform* parent,
                                      const glm::vec3& localScale, const glm::vec3& localPos,
                                      const glm::vec3& localEuler) {
  if (!original) return nullptr;
  // Comparing the squared length avoids exact float equality: a uniform 0.000005 gives 7.5e-11 and
  // becomes one, while 0.00001 gives 3e-10 and is kept.
  const glm::vec3 scale = glm::dot(localScale, localScale) < 1e-10f ? glm::vec3(1.0f) : localScale;
  engine::GameObject* copy = engine::Instantiate(original, parent);
  engine::Transform* t = copy->transform();
  // Set after parenting, these values replace whatever local transform the copy arrived with.
  t->SetLocalPosition(localPos);
  t->SetLocalScale(scale);
  t->SetLocalEulerAngles(localEuler);
  return copy;
}

}  // namespace Utils
