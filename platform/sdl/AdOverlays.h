// AdOverlays: what the simulated ad and consent services show in a window. A real SDK draws
// its own screens over the game; ours are UI objects on a canvas in front of everything:
//   - a full-screen test ad (interstitial, rewarded, app-open) with its countdown and a close
//     button: an interstitial can be closed once its countdown ran out, a rewarded ad at any
//     time but pays only when watched to the end, an app-open ad at any time;
//   - the consent form, with its two answers;
//   - the mediation banner and the collapsible banner at the bottom (the collapsible one
//     opens expanded until collapsed), and the MREC in the centre.
// Installed by the window and the screenshot paths once the game has started; with it the
// simulated full-screen ads wait for the player's close instead of ending on their timer.
// Native ads are drawn by the game's own views (game/sdk/NativeAdView.h).
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
class Button;
}  // namespace engine

namespace platform {

class AdOverlays : public engine::Component {
 public:
  /// Drawn in front of every game canvas.
  static constexpr int kSortingOrder = 5000;

  void Awake() override;
  void Update() override;

  /// The full-screen ad's close button.
  void ClickClose();
  /// The consent form's answers (the simulation decides what they allow).
  void ClickConsent();
  /// The collapsible banner's collapse button.
  void ClickCollapse();

 private:
  void Build();
  void SyncFullScreen();

  engine::Ref<engine::GameObject> fullScreen_, consent_, banner_, collapsible_, collapseButton_, mrec_;
  engine::Ref<engine::Text> adTitle_, adCountdown_, closeLabel_, bannerLabel_, collapsibleLabel_;
  engine::Ref<engine::Button> closeButton_;
};

/// Makes the overlays (once per runtime) and lets the player end the simulated ads.
void InstallAdOverlays();

}  // namespace platform
