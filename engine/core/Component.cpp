#include "engine/core/Component.h"

#include "engine/core/Runtime.h"

namespace engine {

Transform* Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroying_) return;
  if (enabled && !live_) {
    live_ = true;
    OnEnable();
  } else if (!enabled && live_) {
    live_ = false;
    OnDisable();
    if (Runtime* rt = Runtime::TryCurrent()) rt->NotifyDisabled(*this);
  }
}

}  // namespace engine
