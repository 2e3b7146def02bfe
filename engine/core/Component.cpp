#include "engine/core/Component.h"

#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() {
  Runtime::NoteSceneChange();
  // A pass list that took it in must not keep its pointer.
  if (listedIn_ != 0) Runtime::NotePassListsStale();
}

void Component::LeavePass(PassBit pass) {
  // The runtime reads the bits when it begins a pass, so its lists need no news of this.
  passes_ = static_cast<uint16_t>(passes_ & ~pass);
}

void Component::SetLive(bool live) {
  live_ = live;
  Runtime::NoteSceneChange();
  if (live) Runtime::NoteGoingLive(*this);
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
