/*
 * Runs handlers by name on a target object, and reads and writes such bindings as JSON. Reading
 * checks a "Class.Method" name against the type registry, so a misspelt one is reported at load;
 * whether the target really has the handler is found out only by Invoke, which logs the failure
 * and returns false.
 */
#include "engine/ui/HandlerBinding.h"

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/ui/HandlerBindingCodec.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

bool HandlerBinding::Invoke(std::string_view source) const {
  if (handler.empty()) {
    Log::Error(std::string(source) + ": a binding has no handler name");
    return false;
  }
  GameObject* go = target.Get();
  if (!go) {
    Log::Error(std::string(source) + ": the target of \"" + handler + "\" is missing");
    return false;
  }
  // By index, and stop at the first call: the handler may add or destroy components.
  for (size_t i = 0; i < go->components().size(); ++i) {
    Component* c = go->components()[i].get();
    // Components already being destroyed are skipped, so a later one may still take the call.
    if (!c->IsDestroying() && InvokeHandler(*c, handler)) return true;
  }
  Log::Error(std::string(source) + ": nothing on \"" + UiPath(go) + "\" handles \"" + handler + "\"");
  return false;
}

int InvokeAll(const std::vector<HandlerBinding>& bindings, std::string_view source) {
  if (bindings.empty()) return 0;
  // Handlers run from the copy, so bindings added or removed by one of them take effect at the
  // next call, not in this round.
  const std::vector<HandlerBinding> copy = bindings;
  const std::string where(source);  // `source` may live in the object a handler destroys
  int called = 0;
  // A failed binding adds 0 and does not stop the ones after it.
  for (const HandlerBinding& b : copy) called += b.Invoke(where) ? 1 : 0;
  return called;
}

bool HasHandler(const std::vector<HandlerBinding>& bindings, std::string_view handler) {
  for (const HandlerBinding& b : bindings)
    if (b.handler == handler) return true;
  return false;
}

namespace {

// Prefixes errors with the key being read, so they name "target" or "handler".
class KeyContext final : public ReadContext {
 public:
  // Keeps a reference to the outer context, so it must not outlive it; Read makes one per key on
  // the stack.
  KeyContext(ReadContext& outer, std::string key) : outer_(outer), key_(std::move(key)) {}
  void Error(std::string message) override { outer_.Error(key_ + ": " + message); }
  // Forwarded without the key, so only errors raised through this wrapper get the prefix.
  void DeferReference(const Json& value, std::function<bool(Object*)> assign, std::string expected) override {
    outer_.DeferReference(value, std::move(assign), std::move(expected));
  }

 private:
  ReadContext& outer_;
  std::string key_;
};

// Splits at the first dot: "HomeScreen.ClickStartGame" looks up type HomeScreen, then its handler
// ClickStartGame. An empty name has no dot and passes too.
bool CheckHandlerName(const std::string& handler, ReadContext& ctx) {
  const size_t dot = handler.find('.');
  if (dot == std::string::npos) return true;  // a bare method: only the target can tell
  const std::string cls = handler.substr(0, dot);
  const std::string method = handler.substr(dot + 1);
  const TypeInfo* type = TypeRegistry::Instance().Find(cls);
  if (!type) {
    ctx.Error("\"" + handler + "\": there is no component type " + cls);
    return false;
  }
  if (!type->FindHandler(method)) {
    ctx.Error("\"" + handler + "\": " + cls + " has no handler " + method);
    return false;
  }
  return true;
}

}  // namespace

bool FieldCodec<HandlerBinding>::Read(HandlerBinding& binding, const Json& j, ReadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error(std::string("expected {\"target\": ..., \"handler\": \"Class.Method\"}, found ") + JsonTypeName(j));
    return false;
  }
  // Errors clear this flag without ending the loop, so one read reports the problems of every key.
  // Keys that are absent leave their fields unchanged.
  bool ok = true;
  for (const auto& [key, value] : j.items()) {
    KeyContext keyCtx(ctx, key);
    if (key == "target") {
      // Read stands before "&& ok" so that it still runs after an earlier key has failed.
      ok = FieldCodec<Ref<GameObject>>::Read(binding.target, value, keyCtx) && ok;
    } else if (key == "handler") {
      // The name is checked only once it has been read as a string; a name that fails the check
      // stays in the binding, but the read returns false.
      if (!FieldCodec<std::string>::Read(binding.handler, value, keyCtx) || !CheckHandlerName(binding.handler, keyCtx))
        ok = false;
    } else {
      // Reported through ctx, since the message already names the key.
      ctx.Error("unknown key \"" + key + "\" (a binding has \"target\" and \"handler\")");
      ok = false;
    }
  }
  return ok;
}

Json FieldCodec<HandlerBinding>::Write(const HandlerBinding& binding, WriteContext& ctx) {
  // Both keys are written even when the target is gone or the handler is empty.
  return Json{{"target", ctx.Reference(binding.target.Get())}, {"handler", binding.handler}};
}

}  // namespace engine

