// ScreenHost: what the ad layer needs from the game's screens — the "No Ads Available!"
// notice and whether a result screen (WIN or LOSE) is up, where the MREC may show. The
// screens call the ad layer, so the ad layer cannot include them; instead the screen-flow
// controller installs these hooks when it wakes and removes them when it goes:
//
//   // UIManager::Awake
//   hostToken = TessaroSDK::ScreenHost::Install({
//       .showNotify = [](std::string_view text) { UIManager::Instance()->ShowNotify(text); },
//       .isResultScreen = [] { return UIManager::CurrentScreen == WIN || ... == LOSE; },
//       .currentScreenName = [] { return EnumName(UIManager::CurrentScreen); }});
//   // UIManager::OnDestroy
//   TessaroSDK::ScreenHost::Remove(hostToken);
//
// Without a host (boot scene, tests) a notice is only logged and no result screen is up.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace TessaroSDK {

struct ScreenHooks {
  std::function<void(std::string_view text)> showNotify;
  std::function<bool()> isResultScreen;
  std::function<std::string()> currentScreenName;
};

class ScreenHost {
 public:
  /// Replaces the hooks; returns a token for Remove (never 0).
  static int Install(ScreenHooks hooks);
  /// Removes the hooks if they are still the ones installed under `token` (a screen
  /// controller of a reloaded scene may have installed its own already).
  static void Remove(int token);
  static bool HasHost();
  /// The screen flow's interstitial gate (UIManager::ShowLoadingInter), which the resume
  /// rule asks; kept with the hooks installed under `token` and removed with them.
  ///   ScreenHost::SetInterstitialGate(hostToken, [](bool r, int l) { UIManager::Instance()->ShowLoadingInter(r, l); });
  static void SetInterstitialGate(int token, std::function<void(bool isResume, int targetLevel)> gate);

  static void ShowNotify(std::string_view text);
  static bool IsResultScreen();
  /// The current screen's name, or "" without a host.
  static std::string CurrentScreenName();
  /// Asks the screen flow's interstitial gate; without a host (or hook) nothing happens.
  static void ShowLoadingInter(bool isResume, int targetLevel);
};

}  // namespace TessaroSDK
