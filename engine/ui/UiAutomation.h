// Driving the UI from scripts (the scenario runner's "press" step, tests, the autoplay bot).
//
//   if (engine::Selectable* b = engine::ui::FindPressable("HomeScreen.ClickStartGame"))
//     engine::ui::Press(*b);
#pragma once

#include <string_view>

namespace engine {

class Selectable;

namespace ui {

/// The front-most Button or Toggle with an onClick / onValueChanged binding naming exactly
/// `handler` that a player could press now: active, interactable (CanvasGroups included),
/// inside a canvas, its group alpha above 0 and its rect not wholly clipped. Else nullptr.
Selectable* FindPressable(std::string_view handler);

/// Taps the widget's centre through the pointer router, at once: whatever covers that point
/// takes the tap instead, exactly as for a finger. Returns whether `target` was clicked.
bool Press(Selectable& target);

/// FindPressable + Press. False (and a warning in the log) when nothing pressable has that
/// handler or the tap landed elsewhere.
bool Press(std::string_view handler);

}  // namespace ui
}  // namespace engine
