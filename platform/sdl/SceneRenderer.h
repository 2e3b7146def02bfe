// SceneRenderer: draws what one camera sees — sky, shadowed meshes, web lines and particle
// effects — into the framebuffer bound by the caller.
//
//   SceneRenderer scene(shaders, meshes, textures, settings);
//   scene.DrawCamera(*camera, frameTarget.drawFramebuffer(), frameTarget.size(), stats);
//
// Per camera: the sun's shadow map (when the main light casts shadows and settings allow),
// the clear (a vertical sky gradient for SKYBOX cameras), opaque meshes in instanced batches
// of equal material and mesh, transparent meshes back to front, lines, then particles.
//
// Material properties honoured (see docs/rendering.md): _Color, _MainTex, _GrayFactor,
// _FlashAmount, _FlashColor, _Smooth (1: smooth normals instead of flat facets), _Cull (0:
// both sides); lines _Color; particles _Color, _MainTex, _Softness and _Additive.
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/RenderWorld.h"
#include "platform/sdl/GpuMeshes.h"
#include "platform/sdl/RenderTargets.h"

namespace engine {
class Camera;
class Light;
class LineRenderer;
class Material;
class ParticleSystem;
}  // namespace engine

namespace platform {

struct Shaders;
class Textures;

struct RendererSettings {
  int msaaSamples = 4;        // of the frame target (capped by the driver)
  bool shadows = true;        // false: no shadow map at all, whatever the lights say
  int shadowMapSize = 2048;   // texels a side
  float shadowDistance = 60.0f;  // metres from the camera that shadows reach
  float fogDensity = 0.0f;    // per metre, towards the sky's horizon colour; 0: none
};

struct FrameStats {
  int drawCalls = 0;
  int visible = 0;    // mesh renderers drawn
  int culled = 0;     // mesh renderers outside every camera's view
  int batches = 0;    // instanced mesh draws
  int lines = 0;
  int particles = 0;  // particles drawn
  int uiItems = 0;
  int cameras = 0;
};

/// The sky and ambient colours a camera gets (linear RGB).
struct SkyColors {
  glm::vec3 top{0.3f, 0.55f, 0.9f};
  glm::vec3 bottom{0.8f, 0.9f, 1.0f};
  glm::vec3 skyAmbient{0.5f};
  glm::vec3 groundAmbient{0.3f};
  static SkyColors ForCamera(const engine::Camera& camera);
};

class SceneRenderer {
 public:
  SceneRenderer(const Shaders& shaders, GpuMeshes& meshes, Textures& textures, const RendererSettings& settings);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  /// Draws `camera` into `framebuffer` (of `targetSize` pixels) inside the camera's rect.
  void DrawCamera(const engine::Camera& camera, GLuint framebuffer, glm::ivec2 targetSize, FrameStats& stats);

 private:
  struct ShadowSetup {
    bool enabled = false;
    glm::mat4 lightViewProj{1.0f};
    glm::mat4 shadowMatrix{1.0f};  // world to shadow-map texture space (0..1)
    float texelWorld = 0.0f;       // metres per shadow texel
    int taps = 0;
    float strength = 1.0f;
  };

  ShadowSetup DrawShadowMap(const engine::Camera& camera, const engine::Light& light, FrameStats& stats);
  void DrawSky(const SkyColors& sky, FrameStats& stats);
  void UploadInstances();
  void DrawMeshes(const engine::Camera& camera, const engine::Light* light, const SkyColors& sky,
                  const ShadowSetup& shadow, bool transparent, FrameStats& stats);
  void ApplyMaterial(const engine::Material& material);
  void DrawLines(const engine::Camera& camera, const glm::mat4& viewProj, FrameStats& stats);
  void DrawParticles(const engine::Camera& camera, const glm::mat4& viewProj, FrameStats& stats);

  const Shaders& shaders_;
  GpuMeshes& meshes_;
  Textures& textures_;
  const RendererSettings& settings_;
  ShadowTarget shadowTarget_;

  // Buffers reused from frame to frame (no allocation once grown).
  std::vector<engine::DrawItem> items_;
  std::vector<InstanceData> instances_;
  std::vector<const engine::LineRenderer*> lines_;
  std::vector<const engine::ParticleSystem*> systems_;
  struct LineVertex {
    glm::vec3 position;
    glm::vec4 color;
    float across;
  };
  std::vector<LineVertex> lineVertices_;
  struct ParticleInstance {
    glm::vec4 centerSize;
    glm::vec4 color;
  };
  std::vector<ParticleInstance> particleInstances_;

  std::unordered_set<std::string> warnedShaders_;  // unknown shader names, reported once each

  GLuint instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;  // bytes
  GLuint emptyVao_ = 0;
  GLuint lineVao_ = 0, lineBuffer_ = 0;
  size_t lineCapacity_ = 0;
  GLuint particleVao_ = 0, particleBuffer_ = 0;
  size_t particleCapacity_ = 0;
};

}  // namespace platform
