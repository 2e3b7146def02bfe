/*
 * Forwards sound names to the one SoundManager instance, which must exist before either call.
 */
#include "game/ui/UiSound.h"

#include "game/services/SoundManager.h"

namespace Lumora::UI {

void PlaySound(std::string_view name) { SoundManager::Instance()->Play(name, false, 1.0f, -1.0f); }

void StopSound(std::string_view name) { SoundManager::Instance()->StopSound(name); }

}  // namespace Lumora::UI
