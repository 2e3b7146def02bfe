// SdkSettings: the SDK layer's identifiers that are settings, not code — the file
// "Sdk/SdkSettings" (content/Sdk/SdkSettings.json). A component fills the identifiers its
// scene leaves empty from it; none of them is ever logged.
//
//   SdkSettings::FillEmpty({{"APP_OPEN_ANDROID_ID", &AndroidUnitID}, {"APP_OPEN_TEST_ID", &_testUnitId}});
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

namespace TessaroSDK {

class SdkSettings {
 public:
  static constexpr const char* kPath = "Sdk/SdkSettings";
  /// Each field still empty gets the file's text under its key. A missing file is one
  /// warning; a key that is not a text is an error naming the file and the key.
  static void FillEmpty(std::initializer_list<std::pair<const char*, std::string*>> fields);
};

}  // namespace TessaroSDK
