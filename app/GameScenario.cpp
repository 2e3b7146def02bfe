/*
 * Adds the general game steps (pressing widgets, storing remote values, changing focus) and the
 * dump keys for screens, flags and recorded events. Some keys show the present state; sounds,
 * vibrations, analytics, attribution and log hand over what has gathered and start again, so
 * taking a dump changes what the next one shows. The log and vibration counts live in one shared
 * object that the dump callbacks keep alive. Registration must come before the part of a run whose
 * sounds and log lines are wanted, since recording starts there.
 */
#include "app/GameScenario.h"

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Reflect.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiWorld.h"
#include "game/core/LoadLevel.h"
#include "game/core/LoadingScreen.h"
#include "game/core/ModeFlags.h"
#include "game/core/TransitionScreen.h"
#include "game/sdk/remote/TS_RemoteConfig.h"
#include "game/services/VibrationDevice.h"
#include "game/ui/UIManager.h"
#include "platform/headless/NullAudioBackend.h"
#include "platform/services/Services.h"

namespace app {
namespace {

using nlohmann::json;

// What the dumps report "since the previous dump".
class DumpState {
 public:
  // Bounds the memory of a long run without dumps. After 5002 lines the next dump lists the last
  // 5000 and a note that 2 were dropped.
  static constexpr size_t kMaxLogLines = 5000;

  DumpState() {
    // The listener holds this object's address. That is why the destructor removes it and why
    // copying is forbidden: a copy would share the token and remove the listener twice.
    token_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view line) { Add(level, line); });
  }
  ~DumpState() { engine::Log::RemoveListener(token_); }
  DumpState(const DumpState&) = delete;
  DumpState& operator=(const DumpState&) = delete;

  // Empties the buffer as it reads, so each line is reported once. The note about dropped lines
  // comes last in the list, although those lines were the oldest.
  json TakeLog() {
    json lines = json::array();
    for (std::string& l : log_) lines.push_back(std::move(l));
    if (dropped_ > 0) lines.push_back("(" + std::to_string(dropped_) + " earlier lines dropped)");
    log_.clear();
    dropped_ = 0;
    return lines;
  }

  // Turns the device's running total into a count since the previous call. Totals of 3 and then 5
  // give 2; if a new device then shows 1, the total has fallen and the result is 1. A device of
  // another kind counts as 0.
  int TakeVibrations() {
    const auto* device = dynamic_cast<const Lumora::DesktopVibrationDevice*>(&Lumora::VibrationDevice::Current());
    const int now = device ? device->count() : 0;
    // A new device starts counting from 0 again.
    const int since = now >= vibrations_ ? now - vibrations_ : now;
    vibrations_ = now;
    return since;
  }

 private:
  void Add(engine::LogLevel level, std::string_view line) {
    // Makes room before adding, so the buffer never exceeds the limit and the newest line is
    // always kept.
    if (log_.size() >= kMaxLogLines) {
      log_.pop_front();
      ++dropped_;
    }
    std::string text;
    if (level == engine::LogLevel::WARNING) text = "warning: ";
    if (level == engine::LogLevel::ERROR) text = "error: ";
    text += line;
    log_.push_back(std::move(text));
  }

  int token_ = 0;
  std::deque<std::string> log_;
  size_t dropped_ = 0;
  // The device's total at the previous call, not the number last reported.
  int vibrations_ = 0;
};

// Searched for at each use rather than kept, because a scene load can replace the object. Null
// when the scene has none.
Lumora::UI::UIManager* ScreenFlow() { return engine::FindObjectOfType<Lumora::UI::UIManager>(); }

json ActiveScreens() {
  json names = json::array();
  const Lumora::UI::UIManager* ui = ScreenFlow();
  if (!ui) return names;
  for (const engine::Component* screen : ui->ScreensAndPopups()) {
    // Activity is judged through the whole hierarchy, so a screen under an inactive parent is left
    // out.
    if (!screen || !screen->gameObject()->activeInHierarchy()) continue;
    const engine::TypeInfo* type = engine::TypeRegistry::Instance().Of(*screen);
    // The registered type name is preferred, and the object's name serves for types the registry
    // does not know.
    names.push_back(type ? type->name : screen->name());
  }
  return names;
}

// One remote value as the remote-configuration fetch stores it: by the variable's declared
// type, or by the JSON type for a key the defaults asset does not declare.
std::string StoreRemote(const std::string& key, const json& value) {
  using Type = TessaroSDK::RemoteConfigData::DATA_TYPE;
  const TessaroSDK::TS_RemoteConfig* config = TessaroSDK::TS_RemoteConfig::Shared();
  const TessaroSDK::RemoteConfigData* declared = config ? config->Find(key) : nullptr;
  // Fractions are cut toward zero, so 2.9 is stored as 2 and -2.9 as -2. The range is tested while
  // the value is still a double, because casting one that does not fit is undefined behaviour; the
  // finite test catches NaN, which would pass both comparisons.
  const auto storeNumber = [&key](double number) -> std::string {
    const double truncated = std::trunc(number);
    if (!std::isfinite(truncated) || truncated < INT32_MIN || truncated > INT32_MAX)
      return "\"" + key + "\": " + std::to_string(number) + " does not fit in 32 bits";
    engine::Store::SetInt(key, static_cast<int32_t>(truncated));
    return {};
  };
  if (declared) {
    // For a declared variable the declaration decides, and a value of the wrong JSON type is an
    // error rather than being converted. For example, true for a number variable is refused, while
    // for an undeclared key it is stored as 1.
    switch (declared->Type) {
      case Type::NUMBER:
        if (!value.is_number()) return "\"" + key + "\" is a number variable: expected a number";
        return storeNumber(value.get<double>());
      case Type::BOOLEAN:
        if (!value.is_boolean()) return "\"" + key + "\" is a boolean variable: expected true or false";
        // Booleans are kept as the integers 1 and 0.
        engine::Store::SetInt(key, value.get<bool>() ? 1 : 0);
        return {};
      case Type::STRING:
        if (!value.is_string()) return "\"" + key + "\" is a string variable: expected a string";
        engine::Store::SetString(key, value.get<std::string>());
        return {};
    }
  }
  if (value.is_boolean()) {
    engine::Store::SetInt(key, value.get<bool>() ? 1 : 0);
    return {};
  }
  if (value.is_number()) return storeNumber(value.get<double>());
  if (value.is_string()) {
    engine::Store::SetString(key, value.get<std::string>());
    return {};
  }
  return "\"" + key + "\": a remote value is a number, true/false or a string";
}

json Drain(std::vector<services::RecordedEvent> events) {
  json list = json::array();
  for (const services::RecordedEvent& e : events) list.push_back(e.ForDump());
  return list;
}

}  // namespace

void AddGameScenario(ScenarioRunner& runner) {
  engine::Runtime& runtime = runner.runtime();
  auto& audio = runtime.Get<engine::AudioSystem>();
  // Dumps can list sounds only from the recording backend, so another one is replaced. One that is
  // already in place is kept, along with what it has recorded.
  if (!dynamic_cast<engine::NullAudioBackend*>(&audio.backend()))
    audio.SetBackend(std::make_unique<engine::NullAudioBackend>());
  // Shared by the "vibrations" and "log" callbacks below. It lives, and goes on listening to the
  // log, as long as either callback exists.
  auto state = std::make_shared<DumpState>();
  state->TakeVibrations();  // count from here

  runner.AddStep("press", [](const json& a, ScenarioRunner&) -> std::string {
    // {"press": "ShopScreen.ChangeTab", "on": "TabRare"}: of the widgets bound to one handler
    // (the shop's cells and tabs), the one on the object of that name.
    const json& named = a.is_object() ? a.value("target", json()) : a;
    if (!named.is_string() || named.get<std::string>().empty())
      return "expected a handler name, e.g. \"HomeScreen.ClickStartGame\"";
    const std::string handler = named.get<std::string>();
    std::string on;
    if (a.is_object() && a.contains("on")) {
      if (!a["on"].is_string() || a["on"].get<std::string>().empty()) return "on: expected an object's name, e.g. \"Item_5\"";
      on = a["on"].get<std::string>();
    }
    engine::Selectable* target = nullptr;
    if (on.empty()) {
      target = engine::ui::FindPressable(handler);
    } else {
      std::vector<engine::UiSelectableState> states;
      engine::UiWorld::Current().CollectSelectables(states);
      for (const engine::UiSelectableState& s : states) {
        // Several widgets can share a handler, so the object's name has to match too. Hidden or
        // disabled widgets are passed over, and the first full match is taken.
        if (!s.visible || !s.interactable || s.selectable->gameObject()->name() != on) continue;
        const auto* button = dynamic_cast<const engine::Button*>(s.selectable);
        const auto* toggle = dynamic_cast<const engine::Toggle*>(s.selectable);
        if ((button && engine::HasHandler(button->onClick, handler)) ||
            (toggle && engine::HasHandler(toggle->onValueChanged, handler))) {
          target = s.selectable;
          break;
        }
      }
      if (!target) return "nothing visible and interactable named \"" + on + "\" is bound to \"" + handler + "\"";
    }
    if (!target) return "nothing visible and interactable is bound to \"" + handler + "\"";
    // Finding a widget is not enough: the press can still land on something in front of it, and
    // the step then fails instead of calling the handler directly.
    if (!engine::ui::Press(*target))
      return "\"" + handler + "\" is covered: the tap went to what is in front of it";
    return {};
  });
  runner.AddStep("set_remote", [](const json& a, ScenarioRunner&) -> std::string {
    if (!a.is_object()) return "expected an object of remote keys and values";
    if (!engine::Store::HasCurrent()) return "no settings store is open";
    // Keys are stored one at a time, in sorted order. An error stops the loop but does not undo
    // the keys stored before it.
    for (const auto& [key, value] : a.items())
      if (std::string error = StoreRemote(key, value); !error.empty()) return error;
    return {};
  });
  runner.AddStep("focus", [](const json& a, ScenarioRunner& r) -> std::string {
    if (!a.is_boolean()) return "expected true (focus back) or false (focus lost)";
    r.runtime().SetApplicationFocus(a.get<bool>());
    return {};
  });

  runner.AddDumpField("screen", [] {
    const Lumora::UI::UIManager* ui = ScreenFlow();
    return ui ? json(engine::EnumName(ui->CurrentScreen())) : json(nullptr);
  });
  runner.AddDumpField("active", [] { return ActiveScreens(); });
  // Null stands both for a scene without a loader and for a loader that has loaded nothing yet.
  runner.AddDumpField("level_asset", [] {
    const Lumora::LoadLevel* loader = engine::FindObjectOfType<Lumora::LoadLevel>();
    return loader && !loader->loadedAsset().empty() ? json(loader->loadedAsset()) : json(nullptr);
  });
  runner.AddDumpField("flags", [] {
    return json{{"MainMode", Lumora::ModeFlags::MainMode},
                {"PvpMode", Lumora::ModeFlags::PvpMode},
                {"ShowPopupXmas", Lumora::ModeFlags::ShowPopupXmas},
                {"ShowPopupSelectLevel", Lumora::ModeFlags::ShowPopupSelectLevel},
                {"isZoomIn", Lumora::TransitionScreen::isZoomIn},
                {"isLoading", Lumora::LoadingScreen::isLoading}};
  });
  // The backend is looked up at each dump, so one installed later is respected; if it does not
  // record, the list is empty. The runtime is held by reference and must outlive this callback.
  runner.AddDumpField("sounds", [&runtime] {
    json names = json::array();
    if (auto* device = dynamic_cast<engine::NullAudioBackend*>(&runtime.Get<engine::AudioSystem>().backend()))
      for (const engine::PlayedSound& s : device->TakePlayed()) names.push_back(s.name);
    return names;
  });
  runner.AddDumpField("vibrations", [state] { return json(state->TakeVibrations()); });
  // Draining removes the events from the journal, so a second dump lists only what came after the
  // first.
  runner.AddDumpField("analytics", [] {
    return services::Services::HasCurrent() ? Drain(services::Services::Current().journal().DrainAnalytics())
                                            : json::array();
  });
  runner.AddDumpField("attribution", [] {
    return services::Services::HasCurrent() ? Drain(services::Services::Current().journal().DrainAttribution())
                                            : json::array();
  });
  runner.AddDumpField("log", [state] { return state->TakeLog(); });
}

}  // namespace app
