/*
 * Answers the game's typed reads of remote values. A read first finds the key's declaration in the
 * shared configuration asset, then asks the settings store under the declared name, passing the
 * asset's default for when nothing is stored. The two values with fixed keys skip the declaration
 * step and carry their defaults here.
 */
#include "game/sdk/remote/TS_Data.h"

#include <charconv>

#include "engine/store/SettingsStore.h"
#include "game/sdk/remote/TS_RemoteConfig.h"
#include "game/sdk/remote/TS_Utils.h"

namespace TessaroSDK {
namespace {

constexpr std::string_view kAfInterDisplayedTimes = "af_inters_displayed_times";
constexpr std::string_view kMediationEnableAd = "mediation_enable_ad";

const RemoteConfigData* Declared(std::string_view key) {
  const TS_RemoteConfig* config = TS_RemoteConfig::Shared();
  const RemoteConfigData* data = config ? config->Find(key) : nullptr;
  if (!data) {
    std::string message = "Fetching Remote Config Data Key ";
    message += key;
    message += " not found!";
    TS_Utils::Log(message, LogType::Warning);
  }
  return data;
}

int32_t DefaultInt(const RemoteConfigData& data) {
  if (data.Type == RemoteConfigData::DATA_TYPE::BOOLEAN) return TS_Utils::StringToBool(data.DefaultValue) ? 1 : 0;
  const std::string& text = data.DefaultValue;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both checks are needed: from_chars reports an error for empty or out-of-range text but accepts
  // a numeric prefix, so "5.0" gives 5 and stops at the point; the end check is what turns that
  // into 0.
  if (error != std::errc() || end != text.data() + text.size()) {
    TS_Utils::Log("remote default of " + data.VariableName + " is \"" + text + "\", not a whole number; reading 0",
                  LogType::Warning);
    return 0;
  }
  return value;
}

}  // namespace

int32_t TS_Data::GetIntData(std::string_view key) {
  const RemoteConfigData* data = Declared(key);
  if (!data) return 0;
  // The default is worked out before the store is asked, so a malformed one logs its warning even
  // when a stored value is returned.
  return engine::Store::GetInt(data->VariableName, DefaultInt(*data));
}

bool TS_Data::GetBoolData(std::string_view key) {
  const RemoteConfigData* data = Declared(key);
  if (!data) return false;
  const int32_t fallback = TS_Utils::StringToBool(data->DefaultValue) ? 1 : 0;
  // Compares with 1 instead of testing for non-zero, so a stored 2 reads as false.
  return engine::Store::GetInt(data->VariableName, fallback) == 1;
}

std::optional<std::string> TS_Data::GetStringData(std::string_view key) {
  const RemoteConfigData* data = Declared(key);
  if (!data) return std::nullopt;
  return engine::Store::GetString(data->VariableName, data->DefaultValue);
}

int32_t TS_Data::AFInterDisplayedTime() { return engine::Store::GetInt(kAfInterDisplayedTimes, 0); }
void TS_Data::SetAFInterDisplayedTime(int32_t times) { engine::Store::SetInt(kAfInterDisplayedTimes, times); }
bool TS_Data::MediationEnableAd() { return engine::Store::GetInt(kMediationEnableAd, 1) == 1; }
void TS_Data::SetMediationEnableAd(bool enable) { engine::Store::SetInt(kMediationEnableAd, TS_Utils::BoolToInt(enable)); }

}  // namespace TessaroSDK
