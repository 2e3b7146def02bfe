/*
 * Turns the collected UI items into one vertex array and a list of batches, then draws them in
 * item order with blending. For each item the press or disabled look is applied first, then the
 * image, raw image or text path opens a batch and appends triangles to it. Geometry is given in
 * the rect's 0..1 space and mapped to screen pixels through its four corners, so rotated rects
 * need no special case. Fonts and raw image sources are looked up by name once and kept, while the
 * item, vertex, batch and glyph vectors are reused between frames.
 */
#include "platform/sdl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/sdl/Font.h"
#include "platform/sdl/RenderTargets.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/Shaders.h"

namespace platform {
namespace {

// With a buffer bound, GL reads the pointer argument of glVertexAttribPointer as a byte offset
// into that buffer.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// The mode travels in each vertex's params.x, so images, encoded pictures and text share one
// shader and one buffer. The values have to agree with what the UI shader tests for.
constexpr float kImageMode = 0.0f;
constexpr float kEncodedMode = 1.0f;
constexpr float kTextMode = 2.0f;

// Press feedback: how far a held button shrinks, how fast, and how much it darkens.
constexpr float kPressedScale = 0.94f;
constexpr double kPressSeconds = 0.08;
constexpr float kPressedShade = 0.86f;

// Mixes the colour three quarters of the way to its luminance (Rec. 709 weights), then dims it.
// Opaque red (1, 0, 0) has grey 0.2126 and becomes about (0.35, 0.14, 0.14) with alpha 0.85.
glm::vec4 Disabled(glm::vec4 c) {
  const float grey = glm::dot(glm::vec3(c), glm::vec3(0.2126f, 0.7152f, 0.0722f));
  const glm::vec3 rgb = glm::mix(glm::vec3(c), glm::vec3(grey), 0.75f) * 0.85f;
  return {rgb, c.a * 0.85f};
}

}  // namespace

// Measures the edges instead of subtracting coordinates, so a rotated rect still reports its real
// width and height.
glm::vec2 UiRenderer::Frame::sizePx() const {
  return {glm::length(corners[3] - corners[0]), glm::length(corners[1] - corners[0])};
}

UiRenderer::UiRenderer(const Shaders& shaders, Textures& textures, TextureTargets& targets)
    : shaders_(shaders), textures_(textures), targets_(targets) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  // The vertex array object records the layout together with the buffer bound at each
  // glVertexAttribPointer call, so drawing later only has to bind the object. Locations 0 to 4
  // have to match the shader's inputs.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, outline)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(Vertex, params)));
  glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

Font* UiRenderer::defaultFont() {
  if (!fontTried_) {
    // Set before loading, so a failure is logged once and later calls return null without trying
    // again.
    fontTried_ = true;
    auto font = Font::Load(FindDefaultFontFile());
    if (font) {
      defaultFont_ = std::move(*font);
    } else {
      engine::Log::Error(font.error());
    }
  }
  return defaultFont_.get();
}

Font* UiRenderer::FontFor(const std::string& name) {
  if (name.empty()) return defaultFont();
  auto it = fonts_.find(name);
  if (it == fonts_.end()) {
    std::unique_ptr<Font> loaded;
    auto file = engine::Resources::FileOf(name, ".ttf");
    auto font = file ? Font::Load(*file) : engine::Result<std::unique_ptr<Font>>::Failure(file.error());
    if (font) {
      loaded = std::move(*font);
    } else {
      engine::Log::Error("font \"" + name + "\": " + font.error() + "; using the default font");
    }
    // A failed load is stored as null, which keeps the error to one log line per name and sends
    // later requests to the default font. That one may be null as well, so callers have to check.
    it = fonts_.emplace(name, std::move(loaded)).first;
  }
  return it->second ? it->second.get() : defaultFont();
}

// Has to run before Quad or Triangle, since both add their vertex count to the last batch. Only
// that last batch is considered for reuse: joining an earlier one would change which graphic lies
// on top.
void UiRenderer::Begin(GLuint texture, const engine::UiDrawItem& item) {
  const auto first = static_cast<GLint>(vertices_.size());
  if (!batches_.empty()) {
    const Batch& b = batches_.back();
    // The clip rect matters only when clipping is on, so two unclipped items merge whatever their
    // rects hold.
    if (b.texture == texture && b.clipped == item.clipped && (!item.clipped || b.clip == item.clip)) return;
    // A batch that was opened but received no vertices is dropped, so it does not stay in the list
    // as an empty entry.
    if (b.count == 0) batches_.pop_back();
  }
  Batch b;
  b.texture = texture;
  b.first = first;
  b.clipped = item.clipped;
  b.clip = item.clip;
  batches_.push_back(b);
}

void UiRenderer::Quad(const Frame& f, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi,
                      const glm::vec4& color, float mode, const glm::vec4& outline, float edge) {
  const glm::vec2 p[4] = {f.At(lo), f.At({lo.x, hi.y}), f.At(hi), f.At({hi.x, lo.y})};
  const glm::vec2 t[4] = {uvLo, {uvLo.x, uvHi.y}, uvHi, {uvHi.x, uvLo.y}};
  // Two triangles share the diagonal from lo to hi: corners 0, 1, 2 and 0, 2, 3.
  for (int k : {0, 1, 2, 0, 2, 3}) vertices_.push_back({p[k], t[k], color, outline, {mode, edge}});
  batches_.back().count += 6;
}

void UiRenderer::Triangle(const Frame& f, const glm::vec2 (&local)[3], const glm::vec2 (&uv)[3],
                          const glm::vec4& color, float mode) {
  for (int k = 0; k < 3; ++k) vertices_.push_back({f.At(local[k]), uv[k], color, glm::vec4(0.0f), {mode, 0.5f}});
  batches_.back().count += 3;
}

void UiRenderer::AddImage(const engine::UiDrawItem& item, const Frame& f, const glm::vec4& color) {
  const engine::Image& image = *item.image;
  const GpuTexture& tex = image.sprite.empty() ? textures_.White() : textures_.Get(image.sprite);
  Begin(tex.id, item);
  const glm::vec2 px = f.sizePx();

  if (image.type == engine::Image::Type::FILLED) {
    std::array<glm::vec2, 8> shape{};
    const int n = image.FillShape(shape);
    // Splits the polygon into a fan around its first point, which relies on a convex shape. Five
    // points give (0,1,2), (0,2,3) and (0,3,4); fewer than three give nothing.
    for (int k = 1; k + 1 < n; ++k) {
      const glm::vec2 local[3] = {shape[0], shape[static_cast<size_t>(k)], shape[static_cast<size_t>(k + 1)]};
      // The same points serve as position and texture coordinate, so a partial fill uncovers part
      // of the sprite instead of squeezing all of it in.
      Triangle(f, local, local, color, kImageMode);
    }
    return;
  }

  // A missing sprite is the 1x1 white texture, whose size says nothing about the borders, so it
  // falls through to the plain quad. The size test also protects the divisions by px below.
  if (image.type == engine::Image::Type::SLICED && !image.sprite.empty() && !tex.missing &&
      (image.border.x > 0 || image.border.y > 0 || image.border.z > 0 || image.border.w > 0) && px.x > 0 && px.y > 0) {
    // Borders: left, bottom, right, top in sprite pixels, drawn at one reference unit each.
    float l = image.border.x * item.scale.x, r = image.border.z * item.scale.x;
    float b = image.border.y * item.scale.y, t = image.border.w * item.scale.y;
    // Borders wider than the rect shrink in proportion. With l = r = 30 in a 40 pixel rect, k is
    // 2/3 and each becomes 20, which leaves no middle column.
    if (l + r > px.x) {
      const float k = px.x / (l + r);
      l *= k;
      r *= k;
    }
    if (b + t > px.y) {
      const float k = px.y / (b + t);
      b *= k;
      t *= k;
    }
    // The cuts are fractions of the rect here and fractions of the sprite in us and vs. A left
    // border of 20 at scale 2 in a 200 pixel rect cuts at 0.2, while in an 80 pixel sprite it cuts
    // at 0.25. The outer cells thus keep their size and the middle stretches.
    const float xs[4] = {0.0f, l / px.x, 1.0f - r / px.x, 1.0f};
    const float ys[4] = {0.0f, b / px.y, 1.0f - t / px.y, 1.0f};
    const glm::vec2 ts = tex.size();
    const float us[4] = {0.0f, image.border.x / ts.x, 1.0f - image.border.z / ts.x, 1.0f};
    const float vs[4] = {0.0f, image.border.y / ts.y, 1.0f - image.border.w / ts.y, 1.0f};
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        // Skips cells without area, such as the middle column after the borders were shrunk, or
        // the side of a zero border.
        if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
        Quad(f, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]}, {us[col + 1], vs[row + 1]}, color,
             kImageMode);
      }
    return;
  }

  glm::vec2 lo(0.0f), hi(1.0f);
  if (image.preserveAspect && !image.sprite.empty() && px.x > 0 && px.y > 0) {
    const float spriteAspect = tex.size().x / tex.size().y;
    const float rectAspect = px.x / px.y;
    // The rect is wider than the sprite, so the width is reduced and centred. A square sprite in a
    // 200 x 100 rect gets w = 0.5 and spans 0.25 to 0.75.
    if (rectAspect > spriteAspect) {
      const float w = spriteAspect / rectAspect;
      lo.x = 0.5f - w * 0.5f;
      hi.x = 0.5f + w * 0.5f;
    } else {
      const float h = rectAspect / spriteAspect;
      lo.y = 0.5f - h * 0.5f;
      hi.y = 0.5f + h * 0.5f;
    }
  }
  Quad(f, lo, hi, {0, 0}, {1, 1}, color, kImageMode);
}

GLuint UiRenderer::RawTexture(const engine::RawImage& raw, bool& encoded) {
  encoded = false;
  if (raw.textureOwner) {
    // A camera with a target takes precedence over the texture name. It is looked up on every
    // call, so a changed target shows in the next frame.
    if (const auto* camera = dynamic_cast<const engine::Camera*>(raw.textureOwner.Get()); camera && camera->targetTexture) {
      encoded = true;
      return targets_.Get(camera->targetTexture).color;
    }
  }
  if (raw.texture.empty()) return textures_.White().id;
  auto it = rawSources_.find(raw.texture);
  if (it == rawSources_.end()) {
    RawSource source;
    // A name with a render-texture asset is a camera's picture; anything else is an image.
    if (engine::Resources::Exists(raw.texture, ".json") && !engine::Resources::Exists(raw.texture, ".png")) {
      // When the load fails, the entry stays marked as an ordinary image and the name goes to the
      // texture cache below.
      if (auto rt = engine::RenderTextures::Load(raw.texture)) {
        source.renderTexture = *rt;
        source.isRenderTexture = true;
      }
    }
    it = rawSources_.emplace(raw.texture, source).first;
  }
  if (it->second.isRenderTexture) {
    // Only a weak reference is kept, so this cache does not prolong the render texture's life.
    // Once it is gone the image draws white.
    if (auto rt = it->second.renderTexture.lock()) {
      encoded = true;
      return targets_.Get(rt).color;
    }
    return textures_.White().id;
  }
  return textures_.Get(raw.texture).id;
}

void UiRenderer::AddRawImage(const engine::UiDrawItem& item, const Frame& f, const glm::vec4& color) {
  const engine::RawImage& raw = *item.rawImage;
  bool encoded = false;
  const GLuint tex = RawTexture(raw, encoded);
  Begin(tex, item);
  const glm::vec4 uv = raw.uvRect;
  // uvRect holds the offset in x, y and the size in z, w: (0.5, 0, 0.5, 1) shows the right half of
  // the texture.
  Quad(f, {0, 0}, {1, 1}, {uv.x, uv.y}, {uv.x + uv.z, uv.y + uv.w}, color, encoded ? kEncodedMode : kImageMode);
}

void UiRenderer::AddText(const engine::UiDrawItem& item, const Frame& f, const glm::vec4& color) {
  const engine::Text& text = *item.text;
  if (text.text.empty()) return;
  Font* font = FontFor(text.font);
  if (!font) return;
  const glm::vec2 px = f.sizePx();
  if (px.x <= 0.0f || px.y <= 0.0f) return;

  const float unit = item.scale.y;  // screen pixels per reference unit
  TextLayoutRequest req;
  req.text = text.text;
  // Font sizes are in reference units and the layout works in screen pixels: size 20 at a scale of
  // 1.5 is laid out at 30.
  req.fontSize = static_cast<float>(text.fontSize) * unit;
  req.box = px;
  req.alignment = text.alignment;
  req.lineSpacing = text.lineSpacing;
  req.bestFit = text.bestFit;
  req.minSize = static_cast<float>(text.bestFitMinSize) * unit;
  req.maxSize = static_cast<float>(text.bestFitMaxSize) * unit;
  const TextLayoutResult laid = LayoutText(*font, req, glyphs_);
  if (glyphs_.empty()) return;

  glm::vec4 outline(0.0f);
  float edge = 0.5f;
  if (text.outline && text.outlineWidth > 0.0f) {
    // CanvasGroup alpha reaches the outline as it reaches the fill.
    const float groupAlpha = text.color.a > 0.0f ? color.a / text.color.a : 0.0f;
    outline = text.outlineColor;
    // The ratio recovers the group's share of the alpha: a text colour of 0.8 arriving as 0.4
    // gives 0.5, which halves the outline's alpha too. The fade of a disabled control is part of
    // color.a and reaches the outline the same way.
    outline.a *= std::clamp(groupAlpha, 0.0f, 1.0f);
    // Converts the width from screen pixels to pixels at the atlas's base size. Width 2 at unit
    // 1.5 with text laid out at 30 is a tenth of kBaseSize. The laid-out size is used because best
    // fit may differ from the requested one.
    const float basePx = text.outlineWidth * unit * Font::kBaseSize / std::max(laid.fontSize, 1.0f);
    // The glyph's own edge is at 0.5 in the distance field, and a wider outline lowers the
    // threshold. The floor of 0.04 keeps it above zero, where the whole glyph quad would count as
    // outline.
    edge = std::max(0.5f - basePx * Font::kDistanceScale / 255.0f, 0.04f);
  }
  Begin(font->Texture(), item);
  for (const GlyphQuad& g : glyphs_) {
    // The atlas stores a glyph's top row at uvMin.y.
    Quad(f, g.min / px, g.max / px, {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y}, color, kTextMode, outline, edge);
  }
}

void UiRenderer::Draw(engine::UiWorld& ui, glm::ivec2 screen, double now, FrameStats& stats) {
  ui.Collect(items_);
  if (items_.empty()) return;
  vertices_.clear();
  batches_.clear();

  for (const engine::UiDrawItem& item : items_) {
    Frame f{item.corners};
    glm::vec4 color = item.color;
    if (const engine::Selectable* sel = item.selectable) {
      if (!sel->IsInteractable()) {
        color = Disabled(color);
      } else if (sel->IsPressed()) {
        // Press progress from 0 to 1, clamped so that a press time later than `now` gives 0 and a
        // long hold stays at 1.
        const float t = static_cast<float>(std::clamp((now - sel->pressTime()) / kPressSeconds, 0.0, 1.0));
        // The shrink eases out: halfway through, at t = 0.5, three quarters of it is done and s is
        // 0.955; at t = 1 it is 0.94. The darkening below follows t linearly.
        const float s = 1.0f - (1.0f - kPressedScale) * (1.0f - (1.0f - t) * (1.0f - t));
        // Shrink about the button's own centre, so its icon and label move with it.
        glm::vec2 center = (item.corners[0] + item.corners[2]) * 0.5f;
        if (const auto* rt = sel->gameObject()->GetComponent<engine::RectTransform>()) {
          const auto c = rt->GetWorldCorners();
          center = (c[0] + c[2]) * 0.5f;
        }
        for (glm::vec2& p : f.corners) p = center + (p - center) * s;
        color = glm::vec4(glm::vec3(color) * glm::mix(1.0f, kPressedShade, t), color.a);
      }
    }
    // Tested after the state tint, so invisible items add no vertices and open no batch.
    if (color.a <= 0.0f) continue;
    switch (item.kind) {
      case engine::UiWidgetKind::IMAGE:
        if (item.image) AddImage(item, f, color);
        break;
      case engine::UiWidgetKind::RAW_IMAGE:
        if (item.rawImage) AddRawImage(item, f, color);
        break;
      case engine::UiWidgetKind::TEXT:
        if (item.text) AddText(item, f, color);
        break;
    }
  }
  // Counts every collected item, including those skipped as invisible or empty.
  stats.uiItems += static_cast<int>(items_.size());
  if (vertices_.empty()) return;

  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  const size_t bytes = vertices_.size() * sizeof(Vertex);
  // Capacity at least doubles when it is exceeded, so a slowly growing UI does not resize each
  // frame: 12000 bytes against 10000 gives 20000.
  if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
  // Passing null asks for fresh storage each frame, so the driver need not wait for draws that
  // still read the old contents.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

  glViewport(0, 0, screen.x, screen.y);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The source colour is added unscaled, so the shader has to output colour already multiplied by
  // alpha.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const UiShader& s = shaders_.ui;
  s.program.Use();
  glUniform2f(s.screen, static_cast<float>(screen.x), static_cast<float>(screen.y));
  glBindVertexArray(vao_);
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& b : batches_) {
    if (b.count == 0) continue;
    if (b.clipped) {
      glEnable(GL_SCISSOR_TEST);
      // Rounds the clip rect outwards so partly covered pixels are kept: x = 10.4 with width 20.2
      // becomes 10 to 31. The sizes are held at zero or more because glScissor rejects negative
      // ones.
      const int x0 = static_cast<int>(std::floor(b.clip.x)), y0 = static_cast<int>(std::floor(b.clip.y));
      const int x1 = static_cast<int>(std::ceil(b.clip.x + b.clip.width));
      const int y1 = static_cast<int>(std::ceil(b.clip.y + b.clip.height));
      glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawArrays(GL_TRIANGLES, b.first, b.count);
    ++stats.drawCalls;
  }
  // Scissor and depth mask also affect glClear, so they are put back for the next frame. Depth
  // testing and face culling stay off, and a later pass that needs them has to enable them.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace platform
