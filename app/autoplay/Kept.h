// Kept<T>: a component the bot looks up in the loaded scenes again and again (the screens,
// the level view), found once and kept while it lives. A scene load destroys it, and the next
// Get() searches again; so does an object switched off or on its way out. For the components
// a scene holds one of (UIManager, MapView): Get() answers what FindObjectOfType<T>() would.
//
//   Kept<Lumora::UI::UIManager> screens;
//   if (const auto* s = screens.Get(); s && s->CurrentScreen() == SCREEN_CODE::WIN) ...
#pragma once

#include "engine/core/Find.h"
#include "engine/core/Ref.h"

namespace app::autoplay {

template <class T>
class Kept {
 public:
  /// The kept component while it is still on an active object, else the first one found now
  /// (kept from then on), or nullptr.
  T* Get() {
    T* t = ref_.Get();
    if (t && !t->IsDestroying() && !t->gameObject()->IsDestroying() && t->gameObject()->activeInHierarchy()) return t;
    t = engine::FindObjectOfType<T>();
    ref_ = t;
    return t;
  }

 private:
  engine::Ref<T> ref_;
};

}  // namespace app::autoplay
