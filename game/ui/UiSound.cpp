#include "game/ui/UiSound.h"

#include "game/services/SoundManager.h"

namespace Lumora::UI {

void PlaySound(std::string_view name) { SoundManager::Instance()->Play(name, false, 1.0f, -1.0f); }

}  // namespace Lumora::UI
