// Native ads drawn by the game: UINativeAdView is the slot a screen places (the Christmas
// level select has one); its display fields fill the parts of one ad and register them with
// it, so the network can count views and clicks. A view hides itself while native ads are
// off ("hien_qc" or "show_native"); otherwise it asks AdmobNative every frame until an ad
// is there, then shows that ad for its lifetime. Views of the same slot (indexNative) share
// one ad; views with -1 each get a loader of their own.
//
//   {"type": "UINativeAdView", "root": "Native/Root", "indexNative": 0,
//    "displayFields": ["Native/Root/Headline", "Native/Root/Icon", "Native/Root/Image", "Native/Root/Cta"]}
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"
#include "platform/services/AdNetworkClient.h"

namespace engine {
class Graphic;
class Text;
class RawImage;
}  // namespace engine

namespace TessaroSDK {

/// One part of a native ad's view. `boxCollider` is the part's click area (a graphic that
/// takes the pointer); it defaults to the part's own graphic.
class NativeAdDisplayField : public engine::Component {
 public:
  engine::Ref<engine::Graphic> boxCollider;
  /// Enables or disables the click area.
  virtual void SetActive(bool active);
  virtual void Register(services::NativeAd& nativeAd) = 0;
  virtual void OnUpdate(services::NativeAd& nativeAd) = 0;
};

/// The headline, as the advertiser text.
class Advertiser_DisplayField final : public NativeAdDisplayField {
 public:
  engine::Ref<engine::Text> txtContent;
  void Awake() override;
  void Register(services::NativeAd& nativeAd) override;
  void OnUpdate(services::NativeAd& nativeAd) override;
};

/// The call to action.
class Button_DisplayFied final : public NativeAdDisplayField {
 public:
  engine::Ref<engine::Text> txtContent;
  void Awake() override;
  void Register(services::NativeAd& nativeAd) override;
  void OnUpdate(services::NativeAd& nativeAd) override;
};

class Icon_DisplayField final : public NativeAdDisplayField {
 public:
  engine::Ref<engine::RawImage> imgContent;
  void Awake() override;
  void Register(services::NativeAd& nativeAd) override;
  void OnUpdate(services::NativeAd& nativeAd) override;
};

/// The first image, widened to its aspect ratio up to `percentMax`.
class ImageOne_DisplayField final : public NativeAdDisplayField {
 public:
  engine::Ref<engine::RawImage> image;
  std::vector<engine::Ref<engine::GameObject>> imageViews;
  float percentMax = 4.0f;
  void OnEnable() override;
  void Register(services::NativeAd& nativeAd) override;
  void OnUpdate(services::NativeAd& nativeAd) override;
};

class UINativeAdView : public engine::Behaviour {
 public:
  /// The text an empty headline or call to action shows.
  static constexpr const char* kEmptyText = "Google Ads";

  engine::Ref<engine::GameObject> root;
  std::vector<engine::Ref<NativeAdDisplayField>> displayFields;
  /// The slot shown; -1 is a loader of this view's own.
  int indexNative = -1;
  bool showNative = true;
  bool nativeAdLoaded = false;
  std::shared_ptr<services::NativeAd> nativeAd;

  /// showNative := turnOn and "show_native", never with "hien_qc" off; a view that may not
  /// show deactivates its own object.
  void Show(bool turnOn);
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  /// The player taps the ad: bound to a button on one of the fields (the call to action).
  void ClickAd();
};

}  // namespace TessaroSDK
