/*
 * Picks one entry of a material list when the level starts and sets it as the renderer's shared
 * material.
 */
#include "game/ui/RandomBG.h"

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFields.h"

LUMORA_COMPONENT(Lumora::UI::RandomBG, RandomBG) {
  t.Field("bgMar", &Lumora::UI::RandomBG::bgMar);
  t.Field("mesh", &Lumora::UI::RandomBG::mesh);
}

namespace Lumora::UI {

void RandomBG::Start() {
  engine::MeshRenderer* renderer = mesh.Get();
  // An empty list has to stop here, since it offers no valid index.
  if (!renderer || bgMar.empty()) {
    engine::Log::Warning("RandomBG on \"" + gameObject()->name() + "\": no renderer or no materials to choose from");
    return;
  }
  // The indexing relies on Range leaving out its upper bound: three materials give 0, 1 or 2.
  const auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(bgMar.size())));
  renderer->SetSharedMaterial(bgMar[pick]);
}

}  // namespace Lumora::UI
