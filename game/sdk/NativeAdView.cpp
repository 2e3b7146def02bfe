/*
 * Fills the parts of a native ad slot from one ad and registers those parts with it. Each field
 * first falls back to components on its own object when the scene left its references empty.
 * Update then polls for an ad, and on the frame one arrives it shows the root, runs OnUpdate and
 * Register on the fields in list order, and hooks the paid event. The stored ad serves ClickAd
 * from then on, and nativeAdLoaded ends the polling.
 */
#include "game/sdk/NativeAdView.h"

#include <algorithm>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/sdk/AdmobNative.h"
#include "game/sdk/NetworkImpression.h"
#include "game/sdk/remote/TS_Data.h"

namespace TessaroSDK {

// Registered as a type of its own because the four concrete fields below name it as their base to
// share boxCollider.
LUMORA_COMPONENT(TessaroSDK::NativeAdDisplayField, NativeAdDisplayField) {
  t.Field("boxCollider", &NativeAdDisplayField::boxCollider);
}
LUMORA_COMPONENT(TessaroSDK::Advertiser_DisplayField, Advertiser_DisplayField) {
  t.Base<TessaroSDK::NativeAdDisplayField>();
  t.Field("txtContent", &Advertiser_DisplayField::txtContent);
}
LUMORA_COMPONENT(TessaroSDK::Button_DisplayFied, Button_DisplayFied) {
  t.Base<TessaroSDK::NativeAdDisplayField>();
  t.Field("txtContent", &Button_DisplayFied::txtContent);
}
LUMORA_COMPONENT(TessaroSDK::Icon_DisplayField, Icon_DisplayField) {
  t.Base<TessaroSDK::NativeAdDisplayField>();
  t.Field("imgContent", &Icon_DisplayField::imgContent);
}
LUMORA_COMPONENT(TessaroSDK::ImageOne_DisplayField, ImageOne_DisplayField) {
  t.Base<TessaroSDK::NativeAdDisplayField>();
  t.Field("image", &ImageOne_DisplayField::image);
  t.Field("imageViews", &ImageOne_DisplayField::imageViews);
  t.Field("percentMax", &ImageOne_DisplayField::percentMax);
}
// These strings are the keys used in the view's scene entry, so renaming one here means changing
// the content as well.
LUMORA_COMPONENT(TessaroSDK::UINativeAdView, UINativeAdView) {
  t.Field("root", &UINativeAdView::root);
  t.Field("displayFields", &UINativeAdView::displayFields);
  t.Field("indexNative", &UINativeAdView::indexNative);
  t.Handler("ClickAd", &UINativeAdView::ClickAd);
}

namespace {
// Looks for the component only while the reference is unset, so a reference set in the scene wins.
template <class T>
void PickUp(engine::Ref<T>& field, engine::GameObject* go) {
  if (!field && go) field = go->GetComponent<T>();
}
// Returns a reference to either the argument or the static fallback. Callers pass it straight to
// SetText, which keeps a temporary argument alive for long enough; do not store the result.
const std::string& OrEmptyText(const std::string& text) {
  static const std::string empty = UINativeAdView::kEmptyText;
  return text.empty() ? empty : text;
}
}  // namespace

// Switches only whether the graphic takes the pointer; the part's object stays active.
void NativeAdDisplayField::SetActive(bool active) {
  if (engine::Graphic* box = boxCollider.Get()) box->SetRaycastTarget(active);
}

void Advertiser_DisplayField::Awake() {
  PickUp(txtContent, gameObject());
  PickUp(boxCollider, gameObject());
}
void Advertiser_DisplayField::OnUpdate(services::NativeAd& ad) {
  if (engine::Text* text = txtContent.Get()) text->SetText(OrEmptyText(ad.GetHeadlineText()));
}
void Advertiser_DisplayField::Register(services::NativeAd& ad) { ad.RegisterAdvertiserTextView(gameObject()); }

void Button_DisplayFied::Awake() {
  PickUp(txtContent, gameObject());
  PickUp(boxCollider, gameObject());
}
void Button_DisplayFied::OnUpdate(services::NativeAd& ad) {
  if (engine::Text* text = txtContent.Get()) text->SetText(OrEmptyText(ad.GetCallToActionText()));
}
void Button_DisplayFied::Register(services::NativeAd& ad) { ad.RegisterCallToActionView(gameObject()); }

void Icon_DisplayField::Awake() {
  PickUp(imgContent, gameObject());
  PickUp(boxCollider, gameObject());
}
void Icon_DisplayField::OnUpdate(services::NativeAd& ad) {
  if (engine::RawImage* img = imgContent.Get()) img->SetTexture(ad.GetIconTexture());
  engine::Log::Line("Native ads OnUpdate icon success");
}
void Icon_DisplayField::Register(services::NativeAd& ad) {
  engine::Log::Line("Native ads register icon success");
  ad.RegisterIconImageView(gameObject());
}

void ImageOne_DisplayField::OnEnable() {
  PickUp(image, gameObject());
  PickUp(boxCollider, gameObject());
  // Without listed views the field's own object is the one registered. The list is no longer empty
  // afterwards, so enabling the field again adds no duplicate.
  if (imageViews.empty()) imageViews.emplace_back(gameObject());
}
void ImageOne_DisplayField::OnUpdate(services::NativeAd& ad) {
  const std::vector<std::string> textures = ad.GetImageTextures();
  engine::RawImage* img = image.Get();
  if (!img || textures.empty()) return;
  img->SetTexture(textures.front());
  const services::NativeAd::Size size = ad.GetImageSize(0);
  // Guards the division below. An ad without a usable size keeps its texture and the current
  // scale.
  if (size.width <= 0 || size.height <= 0) return;
  const float aspect = static_cast<float>(size.width) / static_cast<float>(size.height);
  // Only the width follows the aspect ratio, and the scale is set outright, not multiplied. With
  // percentMax at 4, a 1200x600 image gets 2.0, a 1000x200 image would be 5.0 and is capped at
  // 4.0, and a 300x600 image shrinks to 0.5.
  img->transform()->SetLocalScale({std::min(aspect, percentMax), 1.0f, 1.0f});
}
void ImageOne_DisplayField::Register(services::NativeAd& ad) {
  std::vector<engine::GameObject*> views;
  // References that no longer resolve are left out, so the ad never receives a null view.
  for (const auto& v : imageViews)
    if (engine::GameObject* go = v.Get()) views.push_back(go);
  ad.RegisterImageViews(views);
}

void UINativeAdView::Awake() {
  showNative = true;
  nativeAdLoaded = false;
  // Nothing to show yet: the slot stays empty until its ad is there.
  if (engine::GameObject* r = root.Get()) r->SetActive(false);
}

void UINativeAdView::OnEnable() { Show(true); }

// Only ever deactivates the object: a true result does not activate it again. OnEnable calls this,
// so both switches are read afresh each time the view is enabled.
void UINativeAdView::Show(bool turnOn) {
  showNative = turnOn && TS_Data::GetBoolData("show_native");
  if (!TS_Data::GetBoolData("hien_qc")) showNative = false;
  if (!showNative) gameObject()->SetActive(false);
}

void UINativeAdView::Update() {
  if (!showNative) {
    if (engine::GameObject* r = root.Get()) r->SetActive(false);
    return;
  }
  if (nativeAdLoaded) return;
  AdmobNative* native = AdmobNative::Instance();
  // A null result leaves nativeAdLoaded false, so the same request is repeated next frame.
  std::shared_ptr<services::NativeAd> ad = native ? native->GetNativeAd(gameObject(), indexNative) : nullptr;
  if (!ad) return;
  if (engine::GameObject* r = root.Get()) r->SetActive(true);
  for (const auto& ref : displayFields) {
    NativeAdDisplayField* field = ref.Get();
    if (!field) continue;
    // The content is set before the object is registered, so the ad receives a part that already
    // shows its text or image.
    field->OnUpdate(*ad);
    field->Register(*ad);
  }
  // Captures nothing from the view, because the shared ad may outlive it; AdmobNative is looked up
  // when the payment arrives.
  ad->onPaid = [](const services::AdValue& value) {
    engine::Log::Line("Native ads OnPaidEvent: " + std::to_string(value.valueMicros) + " " + value.currencyCode);
    engine::Log::Line("Native ads OnPaidEvent call1");
    engine::Log::Line("Native ads OnPaidEvent call2");
    if (AdmobNative* n = AdmobNative::Instance()) n->LogNativeAdImpression(value);
    else engine::Log::Line("Native ads OnPaidEvent call3");
  };
  // Moves the pointer out of the local, so this must stay after the last use of ad.
  nativeAd = std::move(ad);
  nativeAdLoaded = true;
}

void UINativeAdView::ClickAd() {
  if (!nativeAd) return;
  // The tapped part (a button on one of the registered fields), else the first field.
  engine::GameObject* tapped = nullptr;
  if (engine::Selectable* sender = engine::Selectable::Sender()) tapped = sender->gameObject();
  // Reached when no Selectable sent the tap, for instance when ClickAd is called directly from
  // code.
  if (!tapped && !displayFields.empty() && displayFields.front()) tapped = displayFields.front()->gameObject();
  nativeAd->PerformClick(tapped);
}

}  // namespace TessaroSDK
