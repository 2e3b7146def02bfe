// SdkEvent<Args...>: a callback list the SDK layer announces through (the analytics service
// became ready; later the remote-configuration result and the full-screen ad state).
// Listeners subscribe and unsubscribe by token, also from inside a callback.
//
//   int token = FirebaseManager::onFirebaseInitSuccess.Subscribe([] { ... });
//   FirebaseManager::onFirebaseInitSuccess.Unsubscribe(token);
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace TessaroSDK {

template <class... Args>
class SdkEvent {
 public:
  using Callback = std::function<void(Args...)>;

  /// Returns a token for Unsubscribe (never 0).
  int Subscribe(Callback callback) {
    listeners_.emplace_back(++lastToken_, std::move(callback));
    return lastToken_;
  }
  void Unsubscribe(int token) {
    std::erase_if(listeners_, [token](const auto& l) { return l.first == token; });
  }
  /// Calls every listener subscribed now, in subscription order. A listener that
  /// unsubscribes another during the call does not stop that one's call this time.
  void Invoke(Args... args) const {
    const auto listeners = listeners_;
    for (const auto& [token, callback] : listeners)
      if (callback) callback(args...);
  }
  size_t Count() const { return listeners_.size(); }
  void Clear() { listeners_.clear(); }

 private:
  std::vector<std::pair<int, Callback>> listeners_;
  int lastToken_ = 0;
};

}  // namespace TessaroSDK
