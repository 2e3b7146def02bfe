/*
 * Converts a pool entry between scene JSON and an ItemPool. Reading works in two stages: the
 * entry's shape and keys are checked first, and values are decoded only if that passes. Each stage
 * gathers its errors before giving up, so an author sees several at once. Nested codecs report
 * through a small context that puts the key's name in front of their messages.
 */
#include "game/services/pools/ItemPool.h"

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/LoadErrors.h"

namespace engine {
namespace {

// Names the key being read in front of each error ("type: ...").
class KeyContext final : public ReadContext {
 public:
  // Keeps a reference and a view, not copies, so the outer context and the key's text must outlive
  // this object; here it is a local built from string literals.
  KeyContext(ReadContext& outer, std::string_view key) : outer_(outer), key_(key) {}
  void Error(std::string message) override { outer_.Error(std::string(key_) + ": " + message); }
  // Passed on unchanged: the key is not added to `expected`.
  void DeferReference(const Json& value, std::function<bool(Object*)> assign, std::string expected) override {
    outer_.DeferReference(value, std::move(assign), std::move(expected));
  }

 private:
  ReadContext& outer_;
  std::string_view key_;
};

const std::vector<std::string_view> kKeys = {"type", "number", "go"};

}  // namespace

bool FieldCodec<Lumora::ItemPool>::Read(Lumora::ItemPool& item, const Json& j, ReadContext& ctx) {
  if (!j.is_object()) {
    ctx.Error(std::string(R"(expected a pool entry {"type", "number", "go"}, found )") + JsonTypeName(j));
    return false;
  }
  bool ok = true;
  for (const auto& [key, value] : j.items())
    if (key != "type" && key != "number" && key != "go") {
      ctx.Error("unknown key \"" + key + "\"" + SuggestName(key, kKeys));
      ok = false;
    }
  for (const char* required : {"type", "go"})
    if (!j.contains(required)) {
      ctx.Error(std::string("missing \"") + required + "\"");
      ok = false;
    }
  // The at() calls below rely on both required keys being present.
  if (!ok) return false;

  if (KeyContext c(ctx, "type"); !FieldCodec<Lumora::POOL_TYPE>::Read(item.type, j.at("type"), c)) ok = false;
  // An absent "number" leaves item.number as it was, 0 in a fresh ItemPool.
  if (auto it = j.find("number"); it != j.end()) {
    KeyContext c(ctx, "number");
    if (!FieldCodec<int32_t>::Read(item.number, *it, c)) {
      ok = false;
    } else if (item.number < 0) {
      c.Error("expected 0 or more copies, found " + std::to_string(item.number));
      ok = false;
    }
  }
  const Json& go = j.at("go");
  KeyContext goContext(ctx, "go");
  if (go.is_null()) {
    goContext.Error(R"(a pool needs a template, e.g. {"asset": "Prefabs/FxBlood"})");
    ok = false;
  } else if (!FieldCodec<Ref<GameObject>>::Read(item.go, go, goContext)) {
    ok = false;
  }
  return ok;
}

Json FieldCodec<Lumora::ItemPool>::Write(const Lumora::ItemPool& item, WriteContext& ctx) {
  return Json{{"type", FieldCodec<Lumora::POOL_TYPE>::Write(item.type, ctx)},
              {"number", item.number},
              {"go", FieldCodec<Ref<GameObject>>::Write(item.go, ctx)}};
}

}  // namespace engine
