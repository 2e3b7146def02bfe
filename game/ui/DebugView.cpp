/*
 * Drives the debug panel: Start decides whether it exists for this run and fills its widgets from
 * the current settings, and the handlers write changes back. The level field is plain text, so
 * both the jump and the step buttons go through ParseLevel. Stepping only edits the field; the
 * jump happens when OnInputEnd runs.
 */
#include "game/ui/DebugView.h"

#include <charconv>
#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/core/Config.h"
#include "game/core/Data.h"
#include "game/sdk/MediationManager.h"

LUMORA_COMPONENT(Lumora::UI::DebugView, DebugView) {
  t.Field("panel", &Lumora::UI::DebugView::panel);
  t.Field("toggleNoAds", &Lumora::UI::DebugView::toggleNoAds);
  t.Field("input", &Lumora::UI::DebugView::input);
  t.Field("checkMark", &Lumora::UI::DebugView::checkMark);
  t.Handler("OnToggleChange", &Lumora::UI::DebugView::OnToggleChange);
  t.Handler("OnInputSelect", &Lumora::UI::DebugView::OnInputSelect);
  t.Handler("OnInputEnd", &Lumora::UI::DebugView::OnInputEnd);
  t.Handler("StepDown", &Lumora::UI::DebugView::StepDown);
  t.Handler("StepUp", &Lumora::UI::DebugView::StepUp);
}

namespace Lumora::UI {

void DebugView::Start() {
  if (engine::Store::GetInt(kSettingKey, 0) != 1) {
    gameObject()->SetActive(false);
    return;
  }
  if (engine::GameObject* p = panel.Get()) p->SetActive(true);
  // Set without notifying, so that showing the current value does not run the toggle's change
  // handler.
  if (engine::Toggle* toggle = toggleNoAds.Get()) toggle->SetIsOnWithoutNotify(CONFIG::IS_HACK_ADS);
  if (engine::GameObject* check = checkMark.Get()) check->SetActive(CONFIG::IS_HACK_ADS);
  if (engine::Text* field = input.Get(); field && field->text.empty()) field->SetText(std::to_string(Data::GetLevel()));
}

void DebugView::OnToggleChange() {
  if (engine::Toggle* toggle = toggleNoAds.Get()) CONFIG::IS_HACK_ADS = toggle->isOn;
  if (engine::GameObject* check = checkMark.Get()) check->SetActive(CONFIG::IS_HACK_ADS);
  engine::Log::Line(std::string("debug: no ads ") + (CONFIG::IS_HACK_ADS ? "on" : "off"));
}

void DebugView::OnInputSelect() { TessaroSDK::MediationManager::IsSkipResumeAds = true; }

// Trims blanks, then demands that the whole rest be one number of at least 1: " +12 " gives 12,
// while "12a", "-3", "0" and a number too big for int give none.
std::optional<int> DebugView::ParseLevel(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // std::from_chars accepts a minus sign but no plus, so the plus is removed by hand.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1) return std::nullopt;
  return value;
}

void DebugView::OnInputEnd() {
  const engine::Text* field = input.Get();
  const std::optional<int> level = field ? ParseLevel(field->text) : std::nullopt;
  if (!level) {
    engine::Log::Line("debug: \"" + (field ? field->text : std::string()) + "\" is not a level; nothing changes");
    return;
  }
  // Both levels are stored before the scene loads, so the reloaded scene can start from them.
  Data::SetLevel(*level);
  Data::SetPlayLevel(*level);
  engine::Log::Line("debug: jump to level " + std::to_string(*level));
  engine::SceneManager::LoadScene(1);
}

void DebugView::Step(int delta) {
  engine::Text* field = input.Get();
  if (!field) return;
  // Unreadable text falls back to the stored level: with level 7 stored, "abc" and +1 give 8. The
  // result never drops below 1, so -1 on "1" leaves 1.
  const int level = ParseLevel(field->text).value_or(Data::GetLevel());
  field->SetText(std::to_string(std::max(1, level + delta)));
}

void DebugView::StepDown() { Step(-1); }
void DebugView::StepUp() { Step(1); }

}  // namespace Lumora::UI
