#include "engine/core/Component.h"

#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() { Runtime::NoteSceneChange(); }

void Component::LeavePass(PassBit pass) {
  if (!(passes_ & pass)) return;
  passes_ = static_cast<uint16_t>(passes_ & ~pass);
  // Only the frame passes are listed by the runtime; contact calls are looked at each time.
  if (pass & (kFixedUpdatePass | kUpdatePass | kLateUpdatePass)) Runtime::NoteSceneChange();
}

void Component::SetLive(bool live) {
  live_ = live;
  Runtime::NoteSceneChange();
}

Transform* Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroying_) return;
  if (enabled && !live_) {
    SetLive(true);
    OnEnable();
  } else if (!enabled && live_) {
    SetLive(false);
    OnDisable();
    if (Runtime* rt = Runtime::TryCurrent()) rt->NotifyDisabled(*this);
  }
}

}  // namespace engine
