// SoundManager: every sound effect of the game, played by name on a fixed set of players.
//
//   SoundManager::Instance()->Play("WebSwing");               // content/Sounds/WebSwing.wav
//   SoundManager::Instance()->Play("Clock", true);            // a loop, until StopSound("Clock")
//   SoundManager::Instance()->StopAllSound("");               // the settings popup: silence
//
// The players are the children of `poolTrans` (each a PlayingSound with its AudioSource),
// placed in the scene: their number is how many sounds can play at once. Play takes the
// first free one and returns 0 when the sound switch is off (LRX_SOUND not 1), when every
// player is busy, or when there is no such sound; nothing is logged for those.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/Singleton.h"

namespace Lumora {

class PlayingSound;

class SoundManager : public Singleton<SoundManager> {
 public:
  /// The parent of the sound players (set in the scene).
  engine::Ref<engine::Transform> poolTrans;

  /// Plays "Sounds/<soundName>" on a free player after `delayTime` seconds of real time
  /// (at once when `delayTime` <= 0). Returns the clip's length in seconds, or 0 when
  /// nothing plays. `clipVolume` is 0..1.
  float Play(std::string_view soundName, bool isLoop = false, float clipVolume = 1.0f, float delayTime = -1.0f);
  /// Stops every busy player playing `soundId`.
  void StopSound(std::string_view soundId);
  /// Stops every busy player not playing `exceptionId` ("" stops them all).
  void StopAllSound(std::string_view exceptionId);

 private:
  PlayingSound* TakeFreePlayer();
  bool warnedNoPool_ = false;
};

}  // namespace Lumora
