/*
 * Turns one camera's view into GL draw calls. The mesh items it sees are collected once and their
 * matrices uploaded as one instance array, which the opaque and transparent passes address by item
 * index, so items_ must keep its order from the upload to the last mesh draw. Lines and particles
 * are rebuilt on the CPU for each camera, streamed into their own buffers and drawn last with
 * depth writes off. Colours stay linear until the shaders encode them and multiply them by alpha,
 * so one blend function serves all the see-through passes. The passes share GL state, and several
 * rely on what the step before them left set.
 */
#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "platform/sdl/Shaders.h"
#include "platform/sdl/Textures.h"

namespace platform {
namespace {

// With a buffer bound to GL_ARRAY_BUFFER, glVertexAttribPointer reads its pointer argument as a
// byte offset into that buffer.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

/// Uploads `bytes` into `buffer`, letting the driver hand out fresh storage each frame.
void Stream(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // Growing to at least double keeps slowly rising sizes from changing the capacity every frame:
  // from 1000 bytes, a need of 1200 gives 2000, and a need of 5000 gives 5000. It never shrinks.
  if (bytes > capacity) capacity = std::max(bytes, capacity * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// A straight segment near black, a power curve above it; 0.5 becomes about 0.214.
glm::vec3 SrgbToLinear(glm::vec3 c) {
  for (int i = 0; i < 3; ++i) c[i] = c[i] <= 0.04045f ? c[i] / 12.92f : std::pow((c[i] + 0.055f) / 1.055f, 2.4f);
  return c;
}

// The same curve as ToSrgb in the shaders, so a cleared background matches a surface drawn in that
// colour. Clamping first also keeps a negative base out of pow.
float LinearToSrgb(float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

bool IsKnownShader(const std::string& shader) {
  return shader == "Lumora/Lit" || shader == "Lumora/Unlit" || shader == "Lumora/Line" || shader == "Lumora/Particle";
}

}  // namespace

// Runs for every camera that draws, not just those with a sky, because DrawMeshes takes its
// ambient light and fog colour from the result. The background colour is treated as linear.
SkyColors SkyColors::ForCamera(const engine::Camera& camera) {
  SkyColors s;
  const glm::vec3 bg = glm::vec3(camera.backgroundColor);
  s.top = bg;
  // The horizon is the same hue, lighter and a little warm: the sky of a sunny toy world.
  s.bottom = glm::mix(bg, SrgbToLinear({1.0f, 0.97f, 0.9f}), 0.6f);
  // Mixes 60% horizon with 40% top. A black background still leaves light here: the horizon's red
  // is 0.6, giving 0.6 * 0.6 * 0.62 = 0.223.
  s.skyAmbient = glm::mix(s.bottom, s.top, 0.4f) * 0.62f;
  s.groundAmbient = glm::mix(s.bottom, SrgbToLinear({0.85f, 0.75f, 0.65f}), 0.5f) * 0.32f;
  return s;
}

// All four arguments are kept by reference and must outlive the renderer. A GL context has to be
// current here and in the destructor.
SceneRenderer::SceneRenderer(const Shaders& shaders, GpuMeshes& meshes, Textures& textures,
                             const RendererSettings& settings)
    : shaders_(shaders), meshes_(meshes), textures_(textures), settings_(settings) {
  glGenBuffers(1, &instanceBuffer_);
  // The sky has no vertex attributes, yet a core profile refuses to draw without a vertex array
  // bound.
  glGenVertexArrays(1, &emptyVao_);

  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineBuffer_);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
  const auto lineStride = static_cast<GLsizei>(sizeof(LineVertex));
  glEnableVertexAttribArray(0);
  // The call stores the buffer bound at this moment in the vertex array. Stream later replaces the
  // buffer's storage but not its name, so this setup stays valid.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, lineStride, Offset(offsetof(LineVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, lineStride, Offset(offsetof(LineVertex, color)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, lineStride, Offset(offsetof(LineVertex, across)));

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleBuffer_);
  glBindVertexArray(particleVao_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glEnableVertexAttribArray(0);
  // Divisor 1 advances the attribute once per particle instead of once per corner. The pointers
  // are left to DrawParticles, since their offset differs for each system.
  glVertexAttribDivisor(0, 1);
  glEnableVertexAttribArray(1);
  glVertexAttribDivisor(1, 1);
  glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
  const GLuint buffers[] = {instanceBuffer_, lineBuffer_, particleBuffer_};
  const GLuint vaos[] = {emptyVao_, lineVao_, particleVao_};
  glDeleteBuffers(3, buffers);
  glDeleteVertexArrays(3, vaos);
}

void SceneRenderer::DrawCamera(const engine::Camera& camera, GLuint framebuffer, glm::ivec2 targetSize,
                               FrameStats& stats) {
  ++stats.cameras;
  const engine::RenderStats collected = engine::RenderWorld::Collect(camera, items_);
  stats.visible += collected.visible;
  stats.culled += collected.culled;
  // Must follow Collect and come before any mesh draw, as slot i of the buffer has to describe
  // items_[i].
  UploadInstances();

  const engine::Light* light = engine::Light::Main();
  // Left at its defaults when there is no light or no shadow; zero taps then make the shader treat
  // every surface as unshadowed.
  ShadowSetup shadow;
  if (light && settings_.shadows && light->shadows != engine::LightShadows::NONE)
    shadow = DrawShadowMap(camera, *light, stats);

  const engine::ViewportRect& r = camera.rect;
  const glm::vec2 t(targetSize);
  // Edges are rounded, not sizes, so neighbouring rects meet exactly. On a target 1001 wide, a
  // left half ends at round(500.5) = 501 and the right half starts at 501 with 1001 - 501 = 500
  // pixels.
  const int x = static_cast<int>(std::lround(std::clamp(r.x, 0.0f, 1.0f) * t.x));
  const int y = static_cast<int>(std::lround(std::clamp(r.y, 0.0f, 1.0f) * t.y));
  const int w = static_cast<int>(std::lround(std::clamp(r.x + r.width, 0.0f, 1.0f) * t.x)) - x;
  const int h = static_cast<int>(std::lround(std::clamp(r.y + r.height, 0.0f, 1.0f) * t.y)) - y;
  if (w <= 0 || h <= 0) return;

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(x, y, w, h);
  // glClear ignores the viewport but obeys the scissor box; without it the clear would wipe what
  // other cameras drew in the same framebuffer.
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  // Clears also obey the write masks, so a mask left off by an earlier pass would silently keep
  // old depth or colour.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

  const SkyColors sky = SkyColors::ForCamera(camera);
  const glm::vec4 bg = camera.backgroundColor;
  switch (camera.clearFlags) {
    case engine::CameraClearFlags::SKYBOX:
      // Colour needs no clear because the sky triangle covers the whole viewport.
      glClear(GL_DEPTH_BUFFER_BIT);
      DrawSky(sky, stats);
      break;
    case engine::CameraClearFlags::SOLID_COLOR:
      // The shaders write sRGB-encoded values, so the clear colour is encoded by hand to match.
      // Alpha is not a colour and goes through as it is.
      glClearColor(LinearToSrgb(bg.r), LinearToSrgb(bg.g), LinearToSrgb(bg.b), bg.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    // Keeps the picture so far and draws over it, whatever its depth; NOTHING keeps the depth as
    // well, so earlier geometry can still hide this camera's.
    case engine::CameraClearFlags::DEPTH: glClear(GL_DEPTH_BUFFER_BIT); break;
    case engine::CameraClearFlags::NOTHING: break;
  }

  // Has to come after the clear, since DrawSky turns depth testing and culling off.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  DrawMeshes(camera, light, sky, shadow, false, stats);

  // Everything from here on is see-through: blended, tested against depth, not writing it.
  glEnable(GL_BLEND);
  // Source colours arrive already multiplied by alpha, hence GL_ONE. A colour of 0.6 at alpha 0.5
  // arrives as 0.3 and is added to half of what is there; a source alpha of 0 adds without
  // darkening, which additive particles use.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawMeshes(camera, light, sky, shadow, true, stats);
  const glm::mat4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
  // The last transparent material may have left culling on, and the winding of a line strip
  // depends on where the eye is.
  glDisable(GL_CULL_FACE);
  DrawLines(camera, viewProj, stats);
  DrawParticles(camera, viewProj, stats);

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
}

void SceneRenderer::DrawSky(const SkyColors& sky, FrameStats& stats) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  const SkyShader& s = shaders_.sky;
  s.program.Use();
  glUniform3fv(s.top, 1, glm::value_ptr(sky.top));
  glUniform3fv(s.bottom, 1, glm::value_ptr(sky.bottom));
  // The centre lies halfway across and 92% up the view; the glow has faded to nothing at distance
  // 0.75.
  glUniform3f(s.glow, 0.5f, 0.92f, 0.75f);
  const glm::vec3 glow = glm::mix(sky.top, glm::vec3(1.0f), 0.55f);
  glUniform4f(s.glowColor, glow.r, glow.g, glow.b, 0.35f);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glDepthMask(GL_TRUE);
}

void SceneRenderer::UploadInstances() {
  instances_.resize(items_.size());
  for (size_t i = 0; i < items_.size(); ++i) {
    instances_[i].localToWorld = items_[i].localToWorld;
    instances_[i].extra = glm::vec4(items_[i].receiveShadows ? 1.0f : 0.0f, 0.0f, 0.0f, 0.0f);
    // Scaling x by 2 turns the normal (1, 1, 0) into (0.5, 1, 0), which is still perpendicular to
    // the stretched surface; the plain matrix would give (2, 1, 0). The shader restores unit
    // length.
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(items_[i].localToWorld)));
    for (int c = 0; c < 3; ++c) instances_[i].normal[c] = glm::vec4(normal[c], 0.0f);
  }
  Stream(instanceBuffer_, instanceCapacity_, instances_.data(), instances_.size() * sizeof(InstanceData));
}

// The mesh program must already be in use, because glUniform writes to the current program.
// Culling is set here too, so it belongs to the material state that DrawMeshes caches.
void SceneRenderer::ApplyMaterial(const engine::Material& m) {
  const MeshShader& s = shaders_.mesh;
  const glm::vec4 color = m.color();
  glUniform4fv(s.color, 1, glm::value_ptr(color));
  glUniform1f(s.gray, m.GetFloat("_GrayFactor"));
  glUniform1f(s.flash, m.GetFloat("_FlashAmount"));
  const glm::vec4 flash = m.GetColor("_FlashColor");
  glUniform4fv(s.flashColor, 1, glm::value_ptr(flash));
  bool lit = m.shader() == "Lumora/Lit";
  if (!IsKnownShader(m.shader())) {
    lit = true;
    // insert().second is true only the first time a name is added, which keeps the warning from
    // repeating on every draw.
    if (warnedShaders_.insert(m.shader()).second)
      engine::Log::Warning("material \"" + m.name() + "\": no shader \"" + m.shader() + "\" here; drawn as Lumora/Lit");
  }
  glUniform1f(s.lit, lit ? 1.0f : 0.0f);
  glUniform1f(s.smooth, m.GetFloat("_Smooth") > 0.5f ? 1.0f : 0.0f);
  const std::string& tex = m.GetTexture("_MainTex");
  // DrawMeshes leaves unit 1 active after binding the shadow map; without this switch the
  // material's texture would replace it.
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, tex.empty() ? textures_.White().id : textures_.Get(tex).id);
  if (m.HasProperty("_Cull") && m.GetFloat("_Cull") < 0.5f) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
  }
}

void SceneRenderer::DrawMeshes(const engine::Camera& camera, const engine::Light* light, const SkyColors& sky,
                               const ShadowSetup& shadow, bool transparent, FrameStats& stats) {
  auto isTransparent = [](const engine::DrawItem& item) { return item.material->IsTransparent(); };
  // Collect() sorts by queue, so the opaque items come first and the transparent ones after.
  const auto split = std::find_if(items_.begin(), items_.end(), isTransparent);
  // With ten items of which the first transparent one is at index 7, the opaque pass takes 0 to 6
  // and the transparent pass 7 to 9. If none is transparent, the second pass is empty and returns.
  const size_t begin = transparent ? static_cast<size_t>(split - items_.begin()) : 0;
  const size_t end = transparent ? items_.size() : static_cast<size_t>(split - items_.begin());
  if (begin == end) return;

  const MeshShader& s = shaders_.mesh;
  s.program.Use();
  const glm::mat4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
  glUniformMatrix4fv(s.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  const glm::vec3 eye = camera.transform()->position();
  glUniform3fv(s.cameraPos, 1, glm::value_ptr(eye));
  // Without a light the colour is zero, so this direction only has to be a valid unit vector;
  // ambient and rim light remain.
  glm::vec3 toLight(0.0f, 1.0f, 0.0f), lightColor(0.0f);
  if (light) {
    toLight = -glm::normalize(light->direction());
    lightColor = glm::vec3(light->color) * light->intensity;
  }
  glUniform3fv(s.toLight, 1, glm::value_ptr(toLight));
  glUniform3fv(s.lightColor, 1, glm::value_ptr(lightColor));
  glUniform3fv(s.skyAmbient, 1, glm::value_ptr(sky.skyAmbient));
  glUniform3fv(s.groundAmbient, 1, glm::value_ptr(sky.groundAmbient));
  glUniform4f(s.fog, sky.bottom.r, sky.bottom.g, sky.bottom.b, settings_.fogDensity);
  glUniformMatrix4fv(s.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadow.shadowMatrix));
  // Shifts the shadow lookup 1.5 texels along the normal so that a surface doesn't shadow itself:
  // 0.05 m texels give 0.075 m.
  glUniform1f(s.shadowNormalOffset, shadow.texelWorld * 1.5f);
  glUniform1i(s.shadowTaps, shadow.enabled ? shadow.taps : 0);
  glUniform1f(s.shadowStrength, shadow.strength);
  // The lower bound of 1 avoids dividing by zero while the shadow target has no size.
  const float texel = 1.0f / static_cast<float>(std::max(shadowTarget_.size(), 1));
  glUniform2f(s.shadowTexel, texel, texel);
  glActiveTexture(GL_TEXTURE1);
  // Even with shadows off the shadow sampler must see a depth texture; unit 1 keeps the map.
  glBindTexture(GL_TEXTURE_2D, shadowTarget_.texture());

  // Uniforms persist between draws, so a material is applied again only when the pointer or its
  // version differs from the last one. Starting from null makes each pass apply its first
  // material.
  const engine::Material* applied = nullptr;
  uint32_t appliedVersion = 0;
  size_t i = begin;
  while (i < end) {
    const engine::DrawItem& first = items_[i];
    size_t j = i + 1;
    // A run shares material, mesh and facing; transparent items stay one by one, in order.
    if (!transparent)
      while (j < end && items_[j].material == first.material && items_[j].mesh == first.mesh &&
             items_[j].mirrored == first.mirrored)
        ++j;
    const engine::Material& m = *first.material;
    if (&m != applied || m.version() != appliedVersion) {
      ApplyMaterial(m);
      applied = &m;
      appliedVersion = m.version();
    }
    // A mirrored transform reverses the winding of its triangles, so culling would otherwise
    // remove the visible side.
    glFrontFace(first.mirrored ? GL_CW : GL_CCW);
    const GpuMesh& mesh = meshes_.Get(first.mesh);
    glBindVertexArray(mesh.vao);
    // Instances count from 0 in each draw, so the attributes are pointed at the run's first slot
    // instead: a run starting at item 3 begins 3 * sizeof(InstanceData) bytes in. The pointers go
    // into the bound vertex array, so this must follow its bind.
    GpuMeshes::BindInstances(instanceBuffer_, i * sizeof(InstanceData));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(j - i));
    ++stats.drawCalls;
    ++stats.batches;
    i = j;
  }
  glFrontFace(GL_CCW);
}

// Turns each line into a strip facing the eye, two vertices per point. All lines share one upload,
// and the draw loop finds each again by walking lines_ in the same order.
void SceneRenderer::DrawLines(const engine::Camera& camera, const glm::mat4& viewProj, FrameStats& stats) {
  engine::RenderWorld::CollectLines(camera, lines_);
  if (lines_.empty()) return;
  const glm::vec3 eye = camera.transform()->position();
  lineVertices_.clear();
  for (const engine::LineRenderer* line : lines_) {
    const int n = line->positionCount();
    for (int k = 0; k < n; ++k) {
      const glm::vec3 p = line->WorldPosition(k);
      // Clamping the neighbours gives end points a one-sided tangent, while inner points use the
      // span across both neighbours.
      const glm::vec3 prev = line->WorldPosition(std::max(k - 1, 0));
      const glm::vec3 next = line->WorldPosition(std::min(k + 1, n - 1));
      glm::vec3 tangent = next - prev;
      // Normalizing a zero vector would give NaN; repeated points and single-point lines end up
      // here.
      if (glm::dot(tangent, tangent) < 1e-12f) tangent = glm::vec3(1.0f, 0.0f, 0.0f);
      // Perpendicular to both the line and the view, so the strip shows its full width. Looking
      // straight along the line makes the product vanish, hence the fallback below.
      glm::vec3 side = glm::cross(glm::normalize(tangent), eye - p);
      side = glm::dot(side, side) > 1e-12f ? glm::normalize(side) : glm::vec3(0.0f, 1.0f, 0.0f);
      // Goes by point index, not by length: point 1 of 5 is at 0.25 however the points are spaced.
      const float t = n > 1 ? static_cast<float>(k) / static_cast<float>(n - 1) : 0.0f;
      // A hairline still shows as one antialiased pixel instead of vanishing.
      const float half = line->WidthAt(t) * 0.5f;
      const glm::vec4 color = line->ColorAt(t);
      lineVertices_.push_back({p - side * half, color, -1.0f});
      lineVertices_.push_back({p + side * half, color, 1.0f});
    }
  }
  Stream(lineBuffer_, lineCapacity_, lineVertices_.data(), lineVertices_.size() * sizeof(LineVertex));

  const LineShader& s = shaders_.line;
  s.program.Use();
  glUniformMatrix4fv(s.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glBindVertexArray(lineVao_);
  // Lines of 3 and 5 points occupy vertices 0 to 5 and 6 to 15, so the second is drawn with first
  // = 6 and count = 10.
  GLint first = 0;
  for (const engine::LineRenderer* line : lines_) {
    const engine::SharedMaterial m = line->drawMaterial();
    const glm::vec4 color = m->color();
    glUniform4fv(s.color, 1, glm::value_ptr(color));
    const GLsizei count = line->positionCount() * 2;
    glDrawArrays(GL_TRIANGLE_STRIP, first, count);
    ++stats.drawCalls;
    ++stats.lines;
    first += count;
  }
}

void SceneRenderer::DrawParticles(const engine::Camera& camera, const glm::mat4& viewProj, FrameStats& stats) {
  engine::RenderWorld::CollectParticles(camera, systems_);
  if (systems_.empty()) return;
  const glm::vec3 eye = camera.transform()->position();
  const glm::vec3 forward = camera.transform()->forward();
  // Far effects first, so nearer ones blend over them.
  std::sort(systems_.begin(), systems_.end(), [&](const engine::ParticleSystem* a, const engine::ParticleSystem* b) {
    // Compares depth along the view direction at the centre of the bounds. Whole systems are
    // sorted; particles within one keep their own order.
    return glm::dot(a->bounds().center() - eye, forward) > glm::dot(b->bounds().center() - eye, forward);
  });
  particleInstances_.clear();
  for (const engine::ParticleSystem* ps : systems_) {
    const glm::mat4 m = ps->simulationToWorld();
    // The length of the first column is the transform's x scale: a local particle of size 0.5
    // under scale 2 is drawn 1.0 wide.
    const float scale = ps->simulationSpace == engine::ParticleSimulationSpace::LOCAL ? glm::length(glm::vec3(m[0])) : 1.0f;
    for (const engine::Particle& p : ps->particles()) {
      const glm::vec3 world = glm::vec3(m * glm::vec4(p.position, 1.0f));
      particleInstances_.push_back({glm::vec4(world, p.size * scale), p.color});
    }
  }
  Stream(particleBuffer_, particleCapacity_, particleInstances_.data(),
         particleInstances_.size() * sizeof(ParticleInstance));

  const ParticleShader& s = shaders_.particle;
  s.program.Use();
  glUniformMatrix4fv(s.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  const glm::vec3 right = camera.transform()->right();
  const glm::vec3 up = camera.transform()->up();
  glUniform3fv(s.cameraRight, 1, glm::value_ptr(right));
  glUniform3fv(s.cameraUp, 1, glm::value_ptr(up));
  glBindVertexArray(particleVao_);
  // The pointers set for each system below take their buffer from this binding.
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  size_t first = 0;
  const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
  for (const engine::ParticleSystem* ps : systems_) {
    const size_t count = ps->particles().size();
    const engine::SharedMaterial m = ps->drawMaterial();
    const glm::vec4 color = m->color();
    glUniform4fv(s.color, 1, glm::value_ptr(color));
    const std::string& tex = m->GetTexture("_MainTex");
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex.empty() ? textures_.White().id : textures_.Get(tex).id);
    glUniform1f(s.textured, tex.empty() ? 0.0f : 1.0f);
    glUniform1f(s.softness, m->HasProperty("_Softness") ? m->GetFloat("_Softness") : 0.1f);
    glUniform1f(s.additive, m->GetFloat("_Additive") > 0.5f ? 1.0f : 0.0f);
    // Systems lie back to back in the order they were filled. An instance is two vec4s, 32 bytes,
    // so after a system of 100 particles the next starts at 3200 and its colours at 3216.
    const size_t base = first * sizeof(ParticleInstance);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, Offset(base));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(ParticleInstance, color)));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
    ++stats.drawCalls;
    stats.particles += static_cast<int>(count);
    first += count;
  }
}

}  // namespace platform
