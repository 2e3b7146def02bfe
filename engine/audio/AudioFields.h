// Field codec for sound clips, so any component can declare one in its registration:
//
//   #include "engine/audio/AudioFields.h"
//   LUMORA_COMPONENT(Lumora::Trap, Trap) { t.Field("buzz", &Trap::buzz); }   // SharedAudioClip
//
// In files a clip is its asset path ("Sounds/Electric") or null. A path with no sound behind
// it, or a damaged WAV, is an error of the file being loaded.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/content/Reflect.h"

namespace engine {

template <>
struct FieldCodec<SharedAudioClip> {
  static bool Read(SharedAudioClip& v, const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return true;
    }
    if (!j.is_string()) return ctx.Error(std::string("expected a sound path, found ") + JsonTypeName(j)), false;
    auto loaded = AudioClips::TryLoad(j.get<std::string>());
    if (!loaded) return ctx.Error(loaded.error()), false;
    v = *loaded;
    return true;
  }
  static Json Write(const SharedAudioClip& v, WriteContext&) {
    if (!v) return nullptr;
    return v->path();
  }
};

}  // namespace engine
