// Field codecs for render assets, so any component can declare one in its registration:
//
//   #include "engine/render/RenderFields.h"
//   LUMORA_COMPONENT(Lumora::Enemy, Enemy) { t.Field("dieMaterial", &Enemy::dieMaterial); }
//
// In files a material or render texture is its asset path ("Material/Wall") or null. A
// material may also be written out in full ({"shader": ..., "floats": {...}}, the asset
// format), which is how one made in code survives Instantiate; prefer assets in content, as
// every inline material is a batch of its own. Writing gives the path a material was loaded
// from (so a copy made with Renderer::material() writes its original's path), or the whole
// material when it has none. A render texture made in code has no path and is written as null.
#pragma once

#include <memory>

#include "engine/content/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"

namespace engine {

template <>
struct FieldCodec<SharedMaterial> {
  static bool Read(SharedMaterial& v, const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    if (j.is_object()) {
      auto built = Materials::FromJson(j, "material");
      if (!built) return ctx.Error(built.error()), false;
      v = *built;
      return true;
    }
    if (!j.is_string()) return ctx.Error(std::string("expected a material path, found ") + JsonTypeName(j)), false;
    auto loaded = Materials::Load(j.get_ref<const std::string&>());
    if (!loaded) return ctx.Error(loaded.error()), false;
    v = *loaded;
    return true;
  }
  static Json Write(const SharedMaterial& v, WriteContext&) {
    if (!v) return nullptr;
    if (v->assetPath().empty()) return Materials::ToJson(*v);
    return v->assetPath();
  }
};

template <>
struct FieldCodec<SharedRenderTexture> {
  static bool Read(SharedRenderTexture& v, const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    if (!j.is_string()) return ctx.Error(std::string("expected a render texture path, found ") + JsonTypeName(j)), false;
    auto loaded = RenderTextures::Load(j.get<std::string>());
    if (!loaded) return ctx.Error(loaded.error()), false;
    v = *loaded;
    return true;
  }
  static Json Write(const SharedRenderTexture& v, WriteContext&) {
    if (!v || v->name().empty()) return nullptr;
    return v->name();
  }
};

}  // namespace engine
