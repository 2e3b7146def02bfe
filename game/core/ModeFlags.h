// ModeFlags: the screen flow's mode flags, which outlive every reload of the game scene (a
// scene reload rebuilds everything else). The screen-flow controller publishes them under
// their own names (UIManager::MainMode, ...); they live here so the level loader below the
// screens can read them.
#pragma once

namespace Lumora {

struct ModeFlags {
  /// Main levels when true; false plays the Christmas levels.
  static inline bool MainMode = true;
  /// The next game scene is a PvP match.
  static inline bool PvpMode = false;
  /// The next home screen opens the Christmas unlock popup.
  static inline bool ShowPopupXmas = false;
  /// The next home screen opens the Christmas level select.
  static inline bool ShowPopupSelectLevel = false;

  /// Back to the values of a fresh app start (tests and tools that start a new game).
  static void Reset() {
    MainMode = true;
    PvpMode = false;
    ShowPopupXmas = false;
    ShowPopupSelectLevel = false;
  }
};

}  // namespace Lumora
