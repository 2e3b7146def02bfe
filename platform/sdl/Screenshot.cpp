/*
 * Writes raw RGBA bytes to a PNG with stb_image_write, turning each failure into a message for the
 * caller.
 */
#include "platform/sdl/Screenshot.h"

#include <system_error>

#include <stb_image_write.h>

namespace platform {

std::string WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba) {
  // Widening before the multiplication keeps large sizes from overflowing int; 100 x 50 pixels
  // need 20,000 bytes.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
    return file.string() + ": no picture to write";
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) return file.parent_path().string() + ": cannot make the folder: " + ec.message();
  if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4))
    return file.string() + ": cannot write the PNG";
  return {};
}

}  // namespace platform
