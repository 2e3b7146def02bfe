// Keys of the settings store that belong to one feature each. The owning feature reads and
// writes them directly; they are declared here, with their defaults, so that the complete
// list of keys the game stores lives in one place and nobody spells a key by hand.
//
//   if (Keys::NUMB_PVP.Get() > 0) Keys::NUMB_PVP.Set(Keys::NUMB_PVP.Get() - 1);
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Lumora {

/// An integer key and the value a read gives while it was never written.
struct IntKey {
  std::string_view name;
  int32_t fallback = 0;

  int32_t Get() const;
  void Set(int32_t value) const;
};

/// A string key and the value a read gives while it was never written.
struct StringKey {
  std::string_view name;
  std::string_view fallback;

  std::string Get() const;
  void Set(std::string_view value) const;
};

struct Keys {
  /// 1 once the tutorial room shown before level 1, 3 or 4 was finished (level loader).
  static constexpr IntKey TUT_ROOM_1{"TUT_ROOM_1", 0};
  static constexpr IntKey TUT_ROOM_2{"TUT_ROOM_2", 0};
  static constexpr IntKey TUT_ROOM_3{"TUT_ROOM_3", 0};
  /// The key of tutorial room 1..3.
  static const IntKey& TutRoom(int room);

  /// 1 once play was entered at least once; no interstitial before that (screen flow).
  static constexpr IntKey START_GAME{"start_game", 0};
  /// 1 until the first start-up ad decision was made (remote-configuration check).
  static constexpr IntKey IS_NEW_USER{"IS_NEW_USER", 1};

  /// PvP: hint shown until the button was pressed; matches left today; the moment of the
  /// last daily reset (decimal text of the local date-time in 100 ns ticks since year 1);
  /// first trips into and out of PvP, which show no interstitial.
  static constexpr IntKey HINT_PVP{"HINT_PVP", 0};
  static constexpr IntKey NUMB_PVP{"NUMB_PVP", 3};
  static constexpr StringKey TIME_PVP{"TIME_PVP", "0"};
  static constexpr IntKey HOME_TO_PVP{"HOME_TO_PVP", 0};
  static constexpr IntKey PVP_BACK_HOME{"PVP_BACK_HOME", 0};

  /// Ad-layer bookkeeping: the master ad switch was seeded; interstitial and MREC units on;
  /// interstitials displayed so far.
  static constexpr IntKey REMOTE_CHECK_QC{"remote_check_qc", 0};
  static constexpr IntKey MEDIATION_ENABLE_AD{"mediation_enable_ad", 1};
  static constexpr IntKey AF_INTERS_DISPLAYED_TIMES{"af_inters_displayed_times", 0};
};

}  // namespace Lumora
