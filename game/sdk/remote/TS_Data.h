// TS_Data: the game's reads of remote values. Each value lives in the settings store under
// its variable's name, written by the remote-configuration fetch; until a fetch stored one,
// the default of the remote-configuration asset (TS_RemoteConfig.h) is read instead.
//
//   if (TS_Data::GetBoolData("rating_popup") && level >= TS_Data::GetIntData("rating_location")) ...
//
// A key the asset does not declare reads as 0, false or no value, with a warning. Remote
// switches are read at the moment of use, never cached.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace TessaroSDK {

struct TS_Data {
  /// The stored integer (numbers are stored truncated, booleans as 0/1); default: the asset's
  /// default as a decimal integer (1 or 0 for a boolean variable).
  static int32_t GetIntData(std::string_view key);
  /// Whether the stored integer is 1; default: the asset's default is "true" in any case.
  static bool GetBoolData(std::string_view key);
  /// The stored text; default: the asset's default text. No value for an undeclared key.
  static std::optional<std::string> GetStringData(std::string_view key);

  /// Interstitials displayed so far ("af_inters_displayed_times", default 0).
  static int32_t AFInterDisplayedTime();
  static void SetAFInterDisplayedTime(int32_t times);
  /// Whether the interstitial and MREC units may start ("mediation_enable_ad" is 1, default 1).
  static bool MediationEnableAd();
  static void SetMediationEnableAd(bool enable);
};

}  // namespace TessaroSDK
