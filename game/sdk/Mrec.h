// Mrec: the mediation SDK's medium rectangle, shown only on the result screens (WIN, LOSE).
// A show request made with isCache remembers the wish (cacheShow), so the MREC can be
// hidden for a while (the internet-check dialog, the interstitial overlay) and brought back
// with MediationManager::ResumeMrec. It sits on the MediationManager object and is created
// when the mediation SDK starts; before that only the wish is kept.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "platform/services/MediationClient.h"

namespace TessaroSDK {

class Mrec : public engine::Component {
 public:
  /// The last remembered wish to show the MREC.
  bool cacheShow = false;
  bool IsShow() const { return cacheShow; }

  /// Takes MediationManager::MREC_ID and creates the MREC at `position`; an empty identifier
  /// leaves it off for this launch, with a warning.
  void InitializeMRecAds(services::AdPosition position);
  /// With isCache, remembers isEnable; then shows the MREC when isEnable and a result screen
  /// is up, and hides it otherwise.
  void ShowMrec(bool isEnable, bool isCache);
  bool IsStarted() const { return _isInit; }
  /// The MREC is on screen now.
  bool IsVisible() const;

 private:
  void OnLoaded();

  std::string _mrecAdUnitId = "mrec-not-started";
  bool _isInit = false;
};

}  // namespace TessaroSDK
