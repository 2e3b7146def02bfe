// AdmobNative: the loaders of native ads, one per numbered slot (lstIndex, loaded when the
// ad network starts) or per view that asks with slot -1. A loaded ad is kept and handed to
// every view of its slot; a failed load retries after 2, 4, 6 ... s. Nothing loads before
// the ad network was started (AppOpenAdManager::Init): until then views get no ad.
//
//   std::shared_ptr<services::NativeAd> ad = AdmobNative::Instance()->GetNativeAd(gameObject(), indexNative);
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/Singleton.h"
#include "platform/services/AdNetworkClient.h"

namespace TessaroSDK {

/// One native ad loader.
class NativeBuilder : public std::enable_shared_from_this<NativeBuilder> {
 public:
  explicit NativeBuilder(std::string id) : ID(std::move(id)) {}
  /// Asks the network for an ad unless a load is running.
  void LoadAd();
  /// Forgets the ad and loads a fresh one.
  void ReLoad();

  std::string ID;
  std::shared_ptr<services::NativeAd> Native;
  bool NativeLoading = false;
  int retry = 0;
};

class AdmobNative : public Lumora::TS_Singleton<AdmobNative> {
 public:
  // Settings (the scene's, else "Sdk/SdkSettings").
  std::string _testUnitId;
  std::string AndroidUnitID;
  std::string IOSUnitID;
  bool isTestAdsUnit = false;
  /// The slot numbers loaded at start.
  std::vector<int> lstIndex{0};
  /// The fixed ad-source identifier reported with native impressions.
  std::string adSourceId;

  /// The unit in use.
  const std::string& IDNative() const;

  void Awake() override;
  /// Loads the numbered slots. Called once the ad network is up; later calls do nothing.
  void Init();
  void LoadAd();
  /// The ad of slot `index` when that slot has a loader; otherwise the ad of `obj`'s own
  /// loader, made and started on the first call. None while loading (or before Init).
  std::shared_ptr<services::NativeAd> GetNativeAd(const engine::GameObject* obj, int index);
  /// Runs `action` after `timeDelay` seconds of scaled time.
  void ReloadAd(std::function<void()> action, float timeDelay);
  /// A paid native impression: "ad_impression" (or, once the analytics service is ready
  /// after a wait, "native_ad_impression") and the revenue to the attribution service.
  void LogNativeAdImpression(const services::AdValue& value);
  bool IsStarted() const { return started_; }

 private:
  // Keyed by the view object's id (slot index and generation in one number).
  std::map<uint64_t, std::shared_ptr<NativeBuilder>> dicObjBuilder;
  std::map<int, std::shared_ptr<NativeBuilder>> dicIntBuilder;
  bool _isAndroid = false;
  bool started_ = false;
};

}  // namespace TessaroSDK
