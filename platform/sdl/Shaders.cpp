/*
 * Holds the GLSL of the renderer's programs and builds them together. Build compiles and links
 * each pair, looks up the uniform locations by name and ties the samplers to texture units, so a
 * successful result is ready to draw with. Apart from the shadow pass, the fragment stages work in
 * linear colour and write sRGB-encoded values multiplied by alpha, which the blend state must
 * match. Attribute locations are fixed numbers in the GLSL and have to agree with the vertex
 * arrays set up in C++.
 */
#include "platform/sdl/Shaders.h"

namespace platform {
namespace {

// Shared by every fragment stage: linear <-> sRGB.
constexpr const char* kColorFunctions = R"(
vec3 ToSrgb(vec3 c) {
  c = clamp(c, 0.0, 1.0);
  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));
}
vec3 FromSrgb(vec3 c) {
  return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}
)";

// Locations 3 to 10 hold per-instance data. The shadow coordinate is taken from a point moved
// along the normal by uShadowNormalOffset, while gl_Position uses the unmoved one, so the offset
// shifts only the shadow lookup. aExtra.x is 1 for surfaces that receive shadows and 0 for the
// rest.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aExtra;
layout(location = 8) in vec3 aNormal0;  // 8..10: the inverse transpose of the model's 3x3,
layout(location = 9) in vec3 aNormal1;  // which keeps normals right under non-uniform scale
layout(location = 10) in vec3 aNormal2; // and mirroring (worked out once per instance)
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
uniform float uShadowNormalOffset;
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vShadowCoord;
out float vReceive;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 n = normalize(mat3(aNormal0, aNormal1, aNormal2) * aNormal);
  vWorldPos = world.xyz;
  vNormal = n;
  vUv = aUv;
  vShadowCoord = uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0);
  vReceive = aExtra.x;
  gl_Position = uViewProj * world;
}
)";

// Shadow() returns 1 for fully lit, also outside the map, so ground beyond its reach stays bright.
// With 6 of 9 taps lit and strength 0.6 it gives 1 - 0.6 * 0.333 = 0.8. Normals are turned to the
// viewer, which lights both sides of uncullled surfaces. Ambient goes from ground colour at n.y =
// -1 to sky colour at 1. Fog at density 0.02 and 50 m covers 1 - exp(-1) = 63%. The flash is mixed
// in after the fog, so distance doesn't weaken it.
constexpr const char* kMeshFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadowCoord;
in float vReceive;
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform float uGray;
uniform float uFlash;
uniform vec4 uFlashColor;
uniform float uLit;
uniform float uSmooth;  // 0: one normal per triangle (the faceted low-poly look)
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPos;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform int uShadowTaps;
uniform float uShadowStrength;
uniform vec4 uFog;  // rgb: colour, a: density per metre
float Shadow() {
  if (uShadowTaps == 0 || vReceive < 0.5) return 1.0;
  vec3 c = vShadowCoord.xyz / vShadowCoord.w;
  if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
  float lit = 0.0;
  if (uShadowTaps == 1) {
    lit = texture(uShadowMap, c);
  } else {
    for (int y = -1; y <= 1; ++y)
      for (int x = -1; x <= 1; ++x)
        lit += texture(uShadowMap, vec3(c.xy + vec2(float(x), float(y)) * uShadowTexel * 1.25, c.z));
    lit /= 9.0;
  }
  return mix(1.0, lit, uShadowStrength);
}
void main() {
  vec4 albedo = uColor * texture(uMainTex, vUv);
  vec3 base = albedo.rgb;
  float grey = dot(base, vec3(0.2126, 0.7152, 0.0722));
  base = mix(base, vec3(grey), clamp(uGray, 0.0, 1.0));
  vec3 color = base;
  if (uLit > 0.5) {
    vec3 toEye = normalize(uCameraPos - vWorldPos);
    vec3 n;
    if (uSmooth > 0.5) {
      n = normalize(vNormal);
      if (!gl_FrontFacing) n = -n;
    } else {
      // The plane of the triangle itself: screen-space derivatives stay on one triangle.
      n = normalize(cross(dFdx(vWorldPos), dFdy(vWorldPos)));
      if (dot(n, toEye) < 0.0) n = -n;
    }
    float direct = max(dot(n, uToLight), 0.0);
    if (direct > 0.0) direct *= Shadow();
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 4.0) * 0.35;
    color = base * (ambient + uLightColor * direct + uSkyAmbient * rim);
  }
  if (uFog.a > 0.0) {
    float f = 1.0 - exp(-uFog.a * length(vWorldPos - uCameraPos));
    color = mix(color, uFog.rgb, clamp(f, 0.0, 1.0));
  }
  color = mix(color, uFlashColor.rgb, clamp(uFlash, 0.0, 1.0) * uFlashColor.a);
  fragColor = vec4(ToSrgb(color) * albedo.a, albedo.a);
}
)";

// Uses the same locations as the mesh vertex stage, so the shadow pass can draw from the same
// vertex arrays and instance layout; attributes it doesn't need are left undeclared.
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uLightViewProj;
void main() {
  gl_Position = uLightViewProj * (mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0));
}
)";

// Depth is written without any help from the fragment stage, and there is no colour to output.
constexpr const char* kShadowFragment = R"(
void main() {}
)";

// A full-screen triangle made from gl_VertexID: no vertex buffer.
constexpr const char* kSkyVertex = R"(
out vec2 vUv;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// smoothstep holds the horizon colour low in the view: a quarter of the way up, only 0.156 of the
// top colour is mixed in. The glow is strongest at its centre and gone at its radius, with max()
// guarding against a zero radius. The noise is at most half an 8-bit step either way, and it is
// added after encoding because that is the value which gets rounded.
constexpr const char* kSkyFragment = R"(
in vec2 vUv;
out vec4 fragColor;
uniform vec3 uTop;
uniform vec3 uBottom;
uniform vec3 uGlow;  // x, y: centre in 0..1 of the view; z: radius in view heights
uniform vec4 uGlowColor;
void main() {
  float t = smoothstep(0.0, 1.0, vUv.y);
  vec3 c = mix(uBottom, uTop, t);
  float d = length((vUv - uGlow.xy) * vec2(1.0, 1.0)) / max(uGlow.z, 1e-3);
  c = mix(c, uGlowColor.rgb, uGlowColor.a * (1.0 - smoothstep(0.0, 1.0, d)));
  // A touch of noise keeps the long gradient free of bands.
  float n = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) - 0.5;
  fragColor = vec4(ToSrgb(c) + n / 255.0, 1.0);
}
)";

// Positions are already in world space, so there is no model matrix. vAcross runs from -1 to 1
// between the strip's edges and feeds the edge fade.
constexpr const char* kLineVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aAcross;
uniform mat4 uViewProj;
out vec4 vColor;
out float vAcross;
void main() {
  vColor = aColor;
  vAcross = aAcross;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// fwidth tells how much vAcross changes per pixel. On a strip 10 pixels wide that is 0.2, so a
// pixel at 0.9 gets 0.1 / 0.2 = half its alpha and one at 0.8 or nearer the middle keeps all of
// it. The fade has to come before the multiplication by alpha.
constexpr const char* kLineFragment = R"(
in vec4 vColor;
in float vAcross;
out vec4 fragColor;
uniform vec4 uColor;
void main() {
  vec4 c = vColor * uColor;
  // Smooth edges one pixel wide, whatever the strip's width on screen.
  float edge = (1.0 - abs(vAcross)) / max(fwidth(vAcross), 1e-4);
  c.a *= clamp(edge, 0.0, 1.0);
  fragColor = vec4(ToSrgb(c.rgb) * c.a, c.a);
}
)";

// One instance per particle; the quad's corners come from gl_VertexID (a strip of four).
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec4 aCenterSize;  // xyz: world position, w: size in metres
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec4 vColor;
out vec2 vCorner;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) * 2.0 - 1.0;
  vCorner = corner;
  vColor = aColor;
  vec3 p = aCenterSize.xyz + (uCameraRight * corner.x + uCameraUp * corner.y) * (aCenterSize.w * 0.5);
  gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Without a texture the quad becomes a disc: r is 1 where the circle touches the sides, and the
// corners beyond fade to nothing. Softness 0.1 with aa 0.02 stays solid out to 0.88, while
// softness 1 fades from the centre. An additive particle writes alpha 0 but keeps its colour, so
// the premultiplied blend adds it to the background without darkening that.
constexpr const char* kParticleFragment = R"(
in vec4 vColor;
in vec2 vCorner;
out vec4 fragColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform float uTextured;
uniform float uSoftness;  // 0: a crisp disc, 1: a glow fading from the centre
uniform float uAdditive;
void main() {
  vec4 c = vColor * uColor;
  if (uTextured > 0.5) {
    c *= texture(uMainTex, vCorner * 0.5 + 0.5);
  } else {
    float r = length(vCorner);
    float aa = max(fwidth(r), 1e-4);
    float inner = max(1.0 - clamp(uSoftness, 0.0, 1.0) - aa, 0.0);
    c.a *= 1.0 - smoothstep(inner, 1.0, r);
  }
  fragColor = vec4(ToSrgb(c.rgb) * c.a, c.a * (1.0 - uAdditive));
}
)";

// Maps pixels to clip space: x = 200 on a screen 800 wide gives 200 / 800 * 2 - 1 = -0.5.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;  // screen pixels, bottom-left origin
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec2 aParams;    // x: 0 image, 1 sRGB-encoded texture, 2 text; y: outline edge
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec2 vParams;
void main() {
  vUv = aUv;
  vColor = aColor;
  vOutline = aOutline;
  vParams = aParams;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The mode in vParams.x is 0, 1 or 2, so the tests at 0.5 and 1.5 fall between the values. Text
// lays the fill over the outline: a fill of 0.5 over a full outline gives alpha 1 and an even mix
// of both colours. That sum is divided by alpha because the last line multiplies by it again, and
// the test for a > 0 avoids dividing by zero. The edge width w follows fwidth, so glyph edges stay
// about as sharp at any text size.
constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec2 vParams;
out vec4 fragColor;
uniform sampler2D uTex;
void main() {
  vec3 rgb;
  float a;
  if (vParams.x > 1.5) {
    // Text from a signed-distance atlas: the glyph edge sits at 0.5.
    float d = texture(uTex, vUv).r;
    float w = max(fwidth(d) * 0.7, 1e-4);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    float outer = smoothstep(vParams.y - w, vParams.y + w, d) * vOutline.a;
    float fillA = fill * vColor.a;
    a = fillA + outer * (1.0 - fillA);
    rgb = a > 0.0 ? (vColor.rgb * fillA + vOutline.rgb * outer * (1.0 - fillA)) / a : vColor.rgb;
  } else {
    vec4 t = texture(uTex, vUv);
    if (vParams.x > 0.5) t.rgb = FromSrgb(t.rgb);
    rgb = vColor.rgb * t.rgb;
    a = vColor.a * t.a;
  }
  fragColor = vec4(ToSrgb(rgb) * a, a);
}
)";

// GLSL needs functions declared before they are used, so the colour helpers go in front of the
// body.
std::string Fragment(const char* body) { return std::string(kColorFunctions) + body; }

}  // namespace

// Build spells these names out again, so a program added or renamed there must be changed here
// too.
std::vector<std::string> Shaders::Names() {
  return {"Lumora/Mesh", "Lumora/Shadow", "Lumora/Sky", "Lumora/Line", "Lumora/Particle", "Lumora/UI"};
}

// Needs a current GL context.
engine::Result<std::unique_ptr<Shaders>> Shaders::Build(GlProfile profile) {
  using R = engine::Result<std::unique_ptr<Shaders>>;
  auto s = std::make_unique<Shaders>();

  // Returns an empty string on success; only then is the program moved into `out`.
  auto build = [&](const char* name, const char* vs, const char* fs, GlProgram& out) -> std::string {
    const std::string fragment = Fragment(fs);
    auto p = GlProgram::Build(profile, name, vs, fragment.c_str());
    if (!p) return p.error();
    out = std::move(*p);
    return {};
  };
  // The whole list is evaluated before the loop starts, so every program is tried even after a
  // failure, and the first error in list order is the one returned.
  for (const auto& error : {
           build("Lumora/Mesh", kMeshVertex, kMeshFragment, s->mesh.program),
           build("Lumora/Shadow", kShadowVertex, kShadowFragment, s->shadow.program),
           build("Lumora/Sky", kSkyVertex, kSkyFragment, s->sky.program),
           build("Lumora/Line", kLineVertex, kLineFragment, s->line.program),
           build("Lumora/Particle", kParticleVertex, kParticleFragment, s->particle.program),
           build("Lumora/UI", kUiVertex, kUiFragment, s->ui.program),
       }) {
    if (!error.empty()) return R::Failure(error);
  }

  // The strings must match the GLSL exactly. GL gives -1 for a uniform it can't find and ignores
  // writes to that location, so a misspelt name may show up only as a wrong picture.
  MeshShader& m = s->mesh;
  const GlProgram& mp = m.program;
  m.viewProj = mp.Location("uViewProj");
  m.shadowMatrix = mp.Location("uShadowMatrix");
  m.shadowNormalOffset = mp.Location("uShadowNormalOffset");
  m.color = mp.Location("uColor");
  m.mainTex = mp.Location("uMainTex");
  m.gray = mp.Location("uGray");
  m.flash = mp.Location("uFlash");
  m.flashColor = mp.Location("uFlashColor");
  m.lit = mp.Location("uLit");
  m.smooth = mp.Location("uSmooth");
  m.toLight = mp.Location("uToLight");
  m.lightColor = mp.Location("uLightColor");
  m.skyAmbient = mp.Location("uSkyAmbient");
  m.groundAmbient = mp.Location("uGroundAmbient");
  m.cameraPos = mp.Location("uCameraPos");
  m.shadowMap = mp.Location("uShadowMap");
  m.shadowTexel = mp.Location("uShadowTexel");
  m.shadowTaps = mp.Location("uShadowTaps");
  m.shadowStrength = mp.Location("uShadowStrength");
  m.fog = mp.Location("uFog");

  s->shadow.lightViewProj = s->shadow.program.Location("uLightViewProj");

  SkyShader& sky = s->sky;
  sky.top = sky.program.Location("uTop");
  sky.bottom = sky.program.Location("uBottom");
  sky.glow = sky.program.Location("uGlow");
  sky.glowColor = sky.program.Location("uGlowColor");

  s->line.viewProj = s->line.program.Location("uViewProj");
  s->line.color = s->line.program.Location("uColor");

  ParticleShader& p = s->particle;
  p.viewProj = p.program.Location("uViewProj");
  p.cameraRight = p.program.Location("uCameraRight");
  p.cameraUp = p.program.Location("uCameraUp");
  p.color = p.program.Location("uColor");
  p.mainTex = p.program.Location("uMainTex");
  p.textured = p.program.Location("uTextured");
  p.softness = p.program.Location("uSoftness");
  p.additive = p.program.Location("uAdditive");

  s->ui.screen = s->ui.program.Location("uScreen");
  s->ui.tex = s->ui.program.Location("uTex");

  // Samplers keep their texture units for good.
  m.program.Use();
  // Sampler values belong to the program, so setting them once is enough, but drawing code must
  // bind to the same units: 0 for the colour texture, 1 for the shadow map. The two need separate
  // units because GL rejects a draw in which samplers of different types share one.
  glUniform1i(m.mainTex, 0);
  glUniform1i(m.shadowMap, 1);
  p.program.Use();
  glUniform1i(p.mainTex, 0);
  s->ui.program.Use();
  glUniform1i(s->ui.tex, 0);
  glUseProgram(0);
  return s;
}

}  // namespace platform
