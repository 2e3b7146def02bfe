// Reads one clip object; shared by clip files and clips written inside a controller.
// Internal to engine/anim.
#pragma once

#include <string>

#include "engine/anim/AnimJson.h"
#include "engine/anim/AnimationClip.h"

namespace engine::anim_detail {

/// Fills `out` from `j` (at `path` in the reader's file); errors go to `reader`.
void ReadClip(const Json& j, const std::string& path, JsonReader& reader, AnimationClip& out);

}  // namespace engine::anim_detail
