// The screens' button feedback and jingles: SoundManager::Play(name, false, 1, -1).
#pragma once

#include <string_view>

namespace Lumora::UI {

void PlaySound(std::string_view name);
void StopSound(std::string_view name);
inline void PlayUiSound() { PlaySound("UI"); }

}  // namespace Lumora::UI
