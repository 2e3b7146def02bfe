// Screenshot: writing a frame read back from the GPU as a PNG file.
//
//   std::vector<uint8_t> rgba;
//   renderer.ReadPixels(rgba);
//   if (auto error = WritePng("shot.png", w, h, rgba); !error.empty()) Log::Error(error);
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

/// `rgba` is width x height pixels, top row first. Returns "" or what went wrong; the
/// folder is made when missing.
std::string WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace platform
