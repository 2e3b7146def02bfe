// TS_RemoteConfig: the remote-configuration defaults, a content asset
// (content/RemoteConfig/RemoteConfigData.json, loaded as "RemoteConfig/RemoteConfigData"):
//
//   {"data": [ {"VariableName": "rating_location", "Type": "NUMBER", "DefaultValue": "5"}, ... ]}
//
// Each entry names one remote variable, its type (NUMBER, BOOLEAN or STRING, or 0..2) and the
// value used until a fetch stores one (a decimal integer for numbers, "true"/"false" in any
// letter case for booleans). The variable's name is also its key in the settings store.
//
//   if (const RemoteConfigData* v = TS_RemoteConfig::Shared().Find("show_inter")) ...
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Result.h"

namespace TessaroSDK {

struct RemoteConfigData {
  enum class DATA_TYPE { NUMBER = 0, BOOLEAN = 1, STRING = 2 };

  std::string VariableName;
  DATA_TYPE Type = DATA_TYPE::NUMBER;
  std::string DefaultValue;
};

class TS_RemoteConfig {
 public:
  static constexpr std::string_view kAsset = "RemoteConfig/RemoteConfigData";

  /// Reads the asset. A file that cannot be read or has no "data" list is an error; an entry
  /// that does not read is left out and named in `errors` (the others still count).
  static engine::Result<TS_RemoteConfig> FromJson(const nlohmann::json& json, std::string_view source,
                                                  std::vector<std::string>& errors);
  static engine::Result<TS_RemoteConfig> Load(std::string_view asset = kAsset);

  /// The shipped asset, read once per content folder; null (with one error logged) when it
  /// is missing or unreadable.
  static const TS_RemoteConfig* Shared();

  const std::vector<RemoteConfigData>& Data() const { return _data; }
  /// The first entry whose VariableName equals `key` exactly, or null.
  const RemoteConfigData* Find(std::string_view key) const;

 private:
  std::vector<RemoteConfigData> _data;
};

}  // namespace TessaroSDK
