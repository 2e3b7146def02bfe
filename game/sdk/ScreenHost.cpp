/*
 * Holds the one set of screen hooks that the ad layer calls, in a single state shared by the whole
 * program. The current token decides who may remove the hooks or set the gate, and each call
 * through a hook first checks that it is set.
 */
#include "game/sdk/ScreenHost.h"

#include <string>

#include "engine/core/Log.h"

namespace TessaroSDK {
namespace {

struct HostState {
  ScreenHooks hooks;
  std::function<void(bool, int)> interstitialGate;
  int token = 0;
  // Only grows, so an old token never matches a later host. If host 1 is replaced by host 2, a
  // late Remove(1) changes nothing.
  int lastToken = 0;
};

HostState& State() {
  static HostState state;
  return state;
}

}  // namespace

int ScreenHost::Install(ScreenHooks hooks) {
  HostState& s = State();
  s.hooks = std::move(hooks);
  // The gate belonged to the previous host, so the new one must set its own after installing.
  s.interstitialGate = nullptr;
  s.token = ++s.lastToken;
  return s.token;
}

void ScreenHost::Remove(int token) {
  HostState& s = State();
  if (token == 0 || token != s.token) return;
  s.hooks = {};
  s.interstitialGate = nullptr;
  s.token = 0;
}

void ScreenHost::SetInterstitialGate(int token, std::function<void(bool, int)> gate) {
  HostState& s = State();
  if (token != 0 && token == s.token) s.interstitialGate = std::move(gate);
}

bool ScreenHost::HasHost() { return State().token != 0; }

void ScreenHost::ShowNotify(std::string_view text) {
  if (const auto& show = State().hooks.showNotify) {
    show(text);
    return;
  }
  engine::Log::Warning("no screen to show the notice \"" + std::string(text) + "\"");
}

void ScreenHost::ShowLoadingInter(bool isResume, int targetLevel) {
  const auto& gate = State().interstitialGate;
  if (gate) gate(isResume, targetLevel);
}

bool ScreenHost::IsResultScreen() {
  const auto& isResult = State().hooks.isResultScreen;
  // Calling an empty std::function throws, hence the test first.
  return isResult && isResult();
}

std::string ScreenHost::CurrentScreenName() {
  const auto& name = State().hooks.currentScreenName;
  return name ? name() : std::string();
}

}  // namespace TessaroSDK
