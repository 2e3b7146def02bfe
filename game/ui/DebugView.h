// DebugView: the debug panel — the no-ads switch (CONFIG::IS_HACK_ADS: no interstitials,
// rewards granted without an ad) and a jump to any level. It is there only when the stored
// setting "debug_panel" is 1; otherwise it removes itself when it starts.
//
//   {"set_store": {"debug_panel": 1}}     // a scenario (or QA) turns it on before the scene loads
#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"

namespace engine {
class Toggle;
class Text;
}  // namespace engine

namespace Lumora::UI {

class DebugView : public engine::Behaviour {
 public:
  /// The stored setting that shows the panel (1 on, anything else off).
  static constexpr const char* kSettingKey = "debug_panel";

  /// The panel itself, hidden in the scene until the setting lets it show.
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Toggle> toggleNoAds;
  /// Shown while the no-ads switch is on.
  engine::Ref<engine::GameObject> checkMark;
  /// The level field's text.
  engine::Ref<engine::Text> input;

  void Start() override;
  void OnToggleChange();
  /// The field gets the focus: the keyboard may leave the app, so the return shows no ad.
  void OnInputSelect();
  /// The field's text confirmed: a whole number jumps to that level (reached and played)
  /// and reloads the game scene; anything else is ignored.
  void OnInputEnd();
  /// The panel's -1 / +1 buttons change the number in the field.
  void StepDown();
  void StepUp();

  /// A level number as the field reads it: decimal digits, an optional sign, blanks around;
  /// none for anything else or a level below 1.
  static std::optional<int> ParseLevel(std::string_view text);

 private:
  void Step(int delta);
};

}  // namespace Lumora::UI
