// UiRenderer: draws the UI draw list (engine::UiWorld::Collect) over the 3D picture.
//
//   UiRenderer ui(shaders, textures, targets);
//   ui.Draw(engine::UiWorld::Current(), frameSize, unscaledNow, stats);
//
// Images: whole, nine-sliced (borders in sprite pixels at one reference unit each) or filled
// (the polygon Image::FillShape gives); RawImages: a texture or a camera's render texture;
// Texts: DejaVu Sans Bold from a distance-field atlas, with outlines. A pressed button's
// graphics shrink a little and darken; a non-interactable one is drawn greyed. Consecutive
// graphics that share a texture and a clip rect go in one draw call.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiWorld.h"
#include "platform/sdl/TextLayout.h"
#include "platform/sdl/Textures.h"

namespace engine {
class RenderTexture;
}

namespace platform {

struct Shaders;
struct FrameStats;
class Font;
class TextureTargets;

class UiRenderer {
 public:
  UiRenderer(const Shaders& shaders, Textures& textures, TextureTargets& targets);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  /// `now`: real seconds since start (the press animation's clock).
  void Draw(engine::UiWorld& ui, glm::ivec2 screen, double now, FrameStats& stats);

  /// The default font, or null when none could be loaded (texts are then skipped, once reported).
  Font* defaultFont();

 private:
  struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
    glm::vec4 outline;
    glm::vec2 params;  // x: 0 image, 1 sRGB-encoded texture, 2 text; y: outline edge
  };
  struct Batch {
    GLuint texture = 0;
    GLint first = 0;
    GLsizei count = 0;
    bool clipped = false;
    engine::UiRect clip;
  };
  /// Maps the rect's normalised space (0..1 each way) to screen pixels.
  struct Frame {
    std::array<glm::vec2, 4> corners;  // bottom-left, top-left, top-right, bottom-right
    glm::vec2 At(glm::vec2 uv) const {
      return corners[0] + (corners[3] - corners[0]) * uv.x + (corners[1] - corners[0]) * uv.y;
    }
    glm::vec2 sizePx() const;
  };

  void Begin(GLuint texture, const engine::UiDrawItem& item);
  void Triangle(const Frame& f, const glm::vec2 (&local)[3], const glm::vec2 (&uv)[3], const glm::vec4& color,
                float mode);
  void Quad(const Frame& f, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, const glm::vec4& color,
            float mode, const glm::vec4& outline = glm::vec4(0.0f), float edge = 0.5f);
  void AddImage(const engine::UiDrawItem& item, const Frame& f, const glm::vec4& color);
  void AddRawImage(const engine::UiDrawItem& item, const Frame& f, const glm::vec4& color);
  void AddText(const engine::UiDrawItem& item, const Frame& f, const glm::vec4& color);
  Font* FontFor(const std::string& name);
  /// The GL texture a RawImage shows, and whether it holds sRGB-encoded bytes (a camera's picture).
  GLuint RawTexture(const engine::RawImage& raw, bool& encoded);

  const Shaders& shaders_;
  Textures& textures_;
  TextureTargets& targets_;
  std::unique_ptr<Font> defaultFont_;
  bool fontTried_ = false;
  std::unordered_map<std::string, std::unique_ptr<Font>> fonts_;
  struct RawSource {
    std::weak_ptr<engine::RenderTexture> renderTexture;
    bool isRenderTexture = false;
  };
  std::unordered_map<std::string, RawSource, StringHash, std::equal_to<>> rawSources_;

  std::vector<engine::UiDrawItem> items_;
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<GlyphQuad> glyphs_;
  GLuint vao_ = 0, buffer_ = 0;
  size_t capacity_ = 0;
};

}  // namespace platform
