#include "game/sdk/FirebaseManager.h"

#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/sdk/SDKManager.h"
#include "game/sdk/remote/TS_Utils.h"
#include "platform/services/Services.h"

namespace TessaroSDK {

LUMORA_COMPONENT(TessaroSDK::FirebaseManager, FirebaseManager) {}

void FirebaseManager::Awake() {
  TS_Singleton::Awake();
  if (Instance() != this) return;  // a stray second copy starts nothing
  // A new run of the game starts unready, also in a process that ran one before (tools, tests).
  isReady_ = false;
  if (!gameObject()->ParentObject()) engine::DontDestroyOnLoad(gameObject());
}

void FirebaseManager::Start() {
  if (Instance() != this) {
    engine::Log::Warning("FirebaseManager: a second instance on \"" + gameObject()->name() +
                         "\" is left idle; the analytics service is started once");
    return;
  }
  isReady_ = false;
  engine::Ref<FirebaseManager> self = this;
  services::Services::Current().analytics().CheckDependencies([self](services::DependencyStatus status) {
    if (FirebaseManager* manager = self.Get()) manager->OnDependencyCheck(status);
  });
}

void FirebaseManager::OnDependencyCheck(services::DependencyStatus status) {
  if (status != services::DependencyStatus::AVAILABLE) {
    TS_Utils::Log("Could not resolve all Firebase dependencies: " + std::string(services::DependencyStatusName(status)),
                  LogType::Warning);
    return;
  }
  if (!services::Services::Current().analytics().Initialize()) {
    TS_Utils::Log("Could not resolve all Firebase dependencies: the service did not start", LogType::Warning);
    return;
  }
  isReady_ = true;
  // Nothing can join the list from here on: LogEvent logs at once while ready.
  std::vector<std::string> waiting = std::move(_listTempEventFirebase);
  _listTempEventFirebase.clear();
  for (const std::string& name : waiting) SDKManager::AddTrackingEvent(name);
  StartSessionTimers();
  onFirebaseInitSuccess.Invoke();
}

void FirebaseManager::StartSessionTimers() {
  for (int minutes : kSessionMinutes) {
    const std::string name = "session_" + std::to_string(minutes) + "m";
    Invoke(static_cast<float>(minutes) * 60.0f, [this, name] { LogEvent(name); });
  }
}

void FirebaseManager::LogEvent(std::string_view log) {
  if (!isReady_) {
    _listTempEventFirebase.emplace_back(log);
    return;
  }
  services::Services::Current().analytics().LogEvent(log);
  engine::Log::Line("Firebase log: " + std::string(log));
}

}  // namespace TessaroSDK
