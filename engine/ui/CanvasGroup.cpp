/*
 * Computes the alpha and input flags that apply to an object by collecting the enabled groups from
 * it upwards, then folding them from the top down into a neutral state. Nothing is cached, so each
 * Resolve call walks the ancestors again.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <vector>

#include "engine/content/Reflect.h"

namespace engine {

LUMORA_COMPONENT(CanvasGroup, CanvasGroup) {
  t.Field("alpha", &CanvasGroup::alpha);
  t.Field("interactable", &CanvasGroup::interactable);
  t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void CanvasGroup::SetAlpha(float value) { alpha = std::clamp(value, 0.0f, 1.0f); }

void CanvasGroup::ApplyTo(State& state) const {
  // Clamped again because alpha is a public field that can be set without SetAlpha.
  const float a = std::clamp(alpha, 0.0f, 1.0f);
  // Replaces what the groups above added; otherwise alpha 0.5 under 0.5 gives 0.25.
  if (ignoreParentGroups) {
    state = {a, interactable, blocksRaycasts};
    return;
  }
  state.alpha *= a;
  state.interactable = state.interactable && interactable;
  state.blocksRaycasts = state.blocksRaycasts && blocksRaycasts;
}

CanvasGroup::State CanvasGroup::Resolve(const GameObject& object) {
  // Groups from the top down, stopping above the lowest one that ignores its parents.
  std::vector<const CanvasGroup*> chain;
  for (const GameObject* go = &object; go; go = go->ParentObject()) {
    bool stop = false;
    for (const auto& c : go->components()) {
      const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (!g || !g->enabled() || g->IsDestroying()) continue;
      chain.push_back(g);
      // Only a flag, so the other groups on this object are still collected before the walk ends.
      stop = stop || g->ignoreParentGroups;
    }
    if (stop) break;
  }
  State state;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ApplyTo(state);
  return state;
}

}  // namespace engine
