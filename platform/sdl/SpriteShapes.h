// SpriteShapes: sprites drawn from a small description instead of a PNG, so rounded panels,
// buttons, badges and dots stay crisp and need no binary files in the content.
//
// content/Img/UI/Panel.json (a sprite path without a PNG beside it):
//   {"shape": "roundedRect", "size": [96, 96], "radius": 36,
//    "colorTop": [1, 1, 1, 1], "colorBottom": [0.9, 0.92, 0.95, 1],
//    "outlineWidth": 0, "outlineColor": [0, 0, 0, 0.2], "lip": 8, "lipColor": [0.7, 0.72, 0.8, 1]}
// shape: "roundedRect" (radius px), "circle", "ring" (thickness px); sizes in sprite pixels;
// colours linear RGBA (white sprites are tinted by the Image's colour). "lip" draws a darker
// band of that many pixels under the shape: the chunky edge of a mobile button. "feather"
// (pixels) softens the edge, for drop shadows. Every key
// but "shape" is optional; any other key is an error.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Result.h"

namespace platform {

/// 8-bit sRGB-encoded RGBA with straight alpha; rows bottom-up (row 0 is the bottom).
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

/// Draws the described sprite; `source` names the file in errors.
engine::Result<Bitmap> RasterizeSprite(const nlohmann::json& description, std::string_view source);

}  // namespace platform
