/*
 * Builds render textures from JSON descriptions and shares one object per content root and path. A
 * load tries the cache first, then reads the file, checks each field, and stores the new texture
 * under its key. The texture itself holds only settings: its setters bring sizes and depths into
 * range and raise the version, which is how the platform learns that its GPU target is out of
 * date.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/content/Reflect.h"
#include "engine/content/Resources.h"

namespace engine {
namespace {

// Runs during static initialisation; these are the spellings the codec in Load looks up for
// "format".
[[maybe_unused]] const bool kRegistered = RegisterEnum<RenderTextureFormat>(
    "RenderTextureFormat", {{"ARGB32", RenderTextureFormat::ARGB32},
                            {"ARGB64", RenderTextureFormat::ARGB64},
                            {"ARGB_HALF", RenderTextureFormat::ARGB_HALF},
                            {"ARGB_FLOAT", RenderTextureFormat::ARGB_FLOAT},
                            {"RGB565", RenderTextureFormat::RGB565},
                            {"RGB111110_FLOAT", RenderTextureFormat::RGB111110_FLOAT},
                            {"DEFAULT", RenderTextureFormat::DEFAULT},
                            {"DEFAULT_HDR", RenderTextureFormat::DEFAULT_HDR}});

constexpr int kMaxSize = 8192;  // pixels; larger than any phone's target limit anyway

// Rounds up to a supported depth and caps at 24: 8 gives 16, 17 gives 24, 32 gives 24, and
// negative values give 0.
int ValidDepth(int bits) { return bits <= 0 ? 0 : bits <= 16 ? 16 : 24; }

std::unordered_map<std::string, SharedRenderTexture>& Cache() {
  static std::unordered_map<std::string, SharedRenderTexture> cache;
  return cache;
}

/// Reads a field the loader's way, so errors read like scene errors.
class FieldErrors final : public ReadContext {
 public:
  void Error(std::string message) override { error = std::move(message); }
  void DeferReference(const Json&, std::function<bool(Object*)>, std::string) override {
    error = "references are not allowed here";
  }
  std::string error;
};

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : width_(std::clamp(width, 1, kMaxSize)),
      height_(std::clamp(height, 1, kMaxSize)),
      depth_(ValidDepth(depth)),
      format_(format) {}

void RenderTexture::SetSize(int width, int height) {
  width_ = std::clamp(width, 1, kMaxSize);
  height_ = std::clamp(height, 1, kMaxSize);
  ++version_;
}

void RenderTexture::SetDepth(int depthBits) {
  depth_ = ValidDepth(depthBits);
  ++version_;
}

void RenderTexture::SetFormat(RenderTextureFormat format) {
  format_ = format;
  ++version_;
}

Result<SharedRenderTexture> RenderTextures::Load(std::string_view path) {
  using R = Result<SharedRenderTexture>;
  // The line break keeps root and path apart, so "a" with "bc" and "ab" with "c" get different
  // keys.
  const std::string key = Resources::ContentRoot().string() + '\n' + std::string(path);
  // Only successful loads are stored, so a path that failed is read again on the next call.
  if (auto it = Cache().find(key); it != Cache().end()) return it->second;

  auto file = Resources::FileOf(path, ".json");
  if (!file) return R::Failure("render texture \"" + std::string(path) + "\": " + file.error());
  auto doc = Resources::LoadJson(path);
  if (!doc) return R::Failure("render texture \"" + std::string(path) + "\": " + doc.error());
  const Json& j = **doc;
  const std::string where = file->string();
  if (!j.is_object()) return R::Failure(where + ": expected an object, found " + JsonTypeName(j));

  // Fields absent from the file keep these values, so an empty object gives a 256 by 256 texture.
  int width = 256, height = 256, depth = 24;
  RenderTextureFormat format = RenderTextureFormat::DEFAULT;
  for (const auto& [field, value] : j.items()) {
    FieldErrors errors;
    bool ok = true;
    if (field == "width" || field == "height") {
      int& v = field == "width" ? width : height;
      ok = FieldCodec<int>::Read(v, value, errors);
      // Stricter than the constructor, which would clamp: a width of 0 or 9000 in a file is an
      // error here.
      if (ok && (v < 1 || v > kMaxSize)) {
        ok = false;
        errors.error = "expected 1 to " + std::to_string(kMaxSize) + " pixels";
      }
    } else if (field == "depth") {
      ok = FieldCodec<int>::Read(depth, value, errors);
      if (ok && depth != 0 && depth != 16 && depth != 24) {
        ok = false;
        errors.error = "expected 0, 16 or 24 bits";
      }
    } else if (field == "format") {
      ok = FieldCodec<RenderTextureFormat>::Read(format, value, errors);
    } else {
      ok = false;
      errors.error = "unknown field (a render texture has width, height, depth and format)";
    }
    if (!ok) return R::Failure(where + ": " + field + ": " + errors.error);
  }
  auto rt = std::make_shared<RenderTexture>(width, height, depth, format);
  // The scene codec writes this name back as the asset path; without it the texture would be saved
  // as null.
  rt->SetName(std::string(path));
  Cache()[key] = rt;
  return rt;
}

// Textures still held elsewhere live on, but the next Load of their path makes a separate object.
void RenderTextures::ClearCache() { Cache().clear(); }

}  // namespace engine
