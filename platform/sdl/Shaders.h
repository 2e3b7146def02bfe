// Shaders: every GLSL program the renderer uses, one source for OpenGL 3.3 core and ES 3.0,
// with the uniform locations each pass needs looked up once.
//
//   auto shaders = Shaders::Build(GlProfile::CORE);
//   if (!shaders) return Fail(shaders.error());          // the first shader that failed
//   shaders->mesh.program.Use();
//
// Colours arrive linear; every program writes sRGB-encoded, premultiplied colour (blend
// ONE, ONE_MINUS_SRC_ALPHA), so the picture is the same on every target.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "platform/sdl/GlProgram.h"

namespace platform {

// Vertex attribute slots shared by the mesh and shadow programs.
namespace Attrib {
inline constexpr GLuint POSITION = 0;
inline constexpr GLuint NORMAL = 1;
inline constexpr GLuint UV = 2;
inline constexpr GLuint MODEL0 = 3;  // 3..6: the instance's local-to-world columns
inline constexpr GLuint EXTRA = 7;   // x: receives shadows
inline constexpr GLuint NORMAL0 = 8; // 8..10: the instance's normal matrix columns
}  // namespace Attrib

/// Lit and unlit meshes ("Lumora/Lit", "Lumora/Unlit").
struct MeshShader {
  GlProgram program;
  GLint viewProj, shadowMatrix, shadowNormalOffset;
  GLint color, mainTex, gray, flash, flashColor, lit, smooth;
  GLint toLight, lightColor, skyAmbient, groundAmbient, cameraPos;
  GLint shadowMap, shadowTexel, shadowTaps, shadowStrength, fog;
};

struct ShadowShader {
  GlProgram program;
  GLint lightViewProj;
};

struct SkyShader {
  GlProgram program;
  GLint top, bottom, glow, glowColor;
};

struct LineShader {
  GlProgram program;
  GLint viewProj, color;
};

struct ParticleShader {
  GlProgram program;
  GLint viewProj, cameraRight, cameraUp, color, mainTex, textured, softness, additive;
};

struct UiShader {
  GlProgram program;
  GLint screen, tex;
};

struct Shaders {
  MeshShader mesh;
  ShadowShader shadow;
  SkyShader sky;
  LineShader line;
  ParticleShader particle;
  UiShader ui;

  /// Compiles and links every program for `profile`; the error names the first that failed.
  static engine::Result<std::unique_ptr<Shaders>> Build(GlProfile profile);
  /// The program names, for tests and logs.
  static std::vector<std::string> Names();
};

}  // namespace platform
