// Both GL profiles: every shader builds, and a frame using every pass leaves no GL error.
#include <string>

#include <epoxy/gl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Render.h"
#include "engine/ui/Ui.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/Shaders.h"

namespace {

using namespace engine;
using platform::GlProfile;
using ::testing::HasSubstr;

/// One of everything the renderer draws, in a 96 x 128 picture.
void BuildEverything(Runtime& runtime) {
  // The capture test relies on this size for its byte count.
  runtime.SetScreenSize(96, 128);
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition({0, 1, -8});
  // Each setting here brings in a pass: the skybox clear draws the sky, and the light's soft
  // shadows below need the shadow map.
  cam->AddComponent<Camera>()->clearFlags = CameraClearFlags::SKYBOX;
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({50, 30, 0});
  sun->AddComponent<Light>()->shadows = LightShadows::SOFT;
  for (PrimitiveMesh m : {PrimitiveMesh::BOX, PrimitiveMesh::SPHERE, PrimitiveMesh::ROUNDED_BOX}) {
    auto* r = GameObject::Create("Mesh")->AddComponent<MeshRenderer>();
    r->mesh = m;
  }
  auto* line = GameObject::Create("Web")->AddComponent<LineRenderer>();
  // Three points still make one line renderer, which the statistics count as one line.
  line->SetPositions(std::vector<glm::vec3>{{-1, 0, 0}, {0, 1, 0}, {1, 2, 0}});
  auto* fx = GameObject::Create("Fx")->AddComponent<ParticleSystem>();
  // Emitted at once, so the particles exist before the first frame; the test expects all 8 in the
  // statistics.
  fx->Emit(8);

  // A camera with a target texture draws off screen, which adds a second camera to the frame.
  auto texture = std::make_shared<RenderTexture>(32, 32);
  GameObject* pipCam = GameObject::Create("Pip Camera");
  pipCam->transform()->SetPosition({100, 1, -5});  // sees none of the above
  Camera* pip = pipCam->AddComponent<Camera>();
  pip->targetTexture = texture;

  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<RectTransform>();
  canvas->AddComponent<Canvas>();
  // Puts a new UI object under the canvas. It is called three times, for Bar, View and Label, and
  // these are the three UI items the test counts.
  auto child = [&](const char* name) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(canvas->transform(), false);
    go->AddComponent<RectTransform>()->SetSizeDelta({400, 200});
    return go;
  };
  auto* bar = child("Bar")->AddComponent<Image>();
  bar->type = Image::Type::FILLED;
  bar->fillAmount = 0.4f;
  // The raw image names the camera as the source of its texture, so the UI depends on what the
  // second camera rendered.
  child("View")->AddComponent<RawImage>()->textureOwner = pip;
  auto* label = child("Label")->AddComponent<Text>();
  label->text = "Level 7";
  label->outline = true;
}

class GlProfileTest : public ::testing::TestWithParam<GlProfile> {};

TEST_P(GlProfileTest, EveryShaderBuildsAndAFrameOfEveryPassLeavesNoGlError) {
  // Declared before the runtime, so the context is destroyed after it.
  sdltest::Gl gl = sdltest::MakeGl(GetParam());
  if (!gl.context) GTEST_SKIP() << "no GL context here: " << gl.error;
  const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // An ES context's version string contains "OpenGL ES" and a desktop one does not. Comparing the
  // two truths catches a wrong context in both directions.
  EXPECT_EQ(version.find("OpenGL ES") != std::string::npos, GetParam() == GlProfile::ES) << version;

  // Builds a set of shaders apart from the renderer's own, so a compile failure is reported with
  // its text before anything is drawn.
  auto shaders = platform::Shaders::Build(GetParam());
  ASSERT_TRUE(shaders) << shaders.error();

  Runtime runtime;
  BuildEverything(runtime);
  runtime.RunFrames(2);
  // glGetError hands out one recorded error per call and clears it. Draining them here means the
  // check after Capture speaks for that capture alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  std::vector<uint8_t> rgba;
  gl.context->Capture(runtime, rgba);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  // Four bytes a pixel: 96 x 128 x 4 = 49152.
  EXPECT_EQ(rgba.size(), size_t{96} * 128 * 4);
  const platform::FrameStats& stats = gl.context->renderer().stats();
  // The main camera and the picture-in-picture camera.
  EXPECT_EQ(stats.cameras, 2);
  EXPECT_EQ(stats.lines, 1);
  EXPECT_EQ(stats.particles, 8);
  EXPECT_EQ(stats.uiItems, 3);
}

// Runs the test once per profile. The profile's name becomes part of the test's name, where
// GoogleTest accepts only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Profiles, GlProfileTest, ::testing::Values(GlProfile::CORE, GlProfile::ES),
                         [](const ::testing::TestParamInfo<GlProfile>& p) { return std::string(platform::GlProfileName(p.param)); });

TEST(GlProgramTest, ABrokenShaderIsReportedWithItsNameAndStage) {
  sdltest::Gl gl = sdltest::MakeGl(GlProfile::CORE);
  if (!gl.context) GTEST_SKIP() << "no GL context here: " << gl.error;
  // The vertex shader is valid and the fragment shader uses an undeclared name, so the failure has
  // to come from the fragment stage.
  auto program = platform::GlProgram::Build(GlProfile::CORE, "Lumora/Broken", "void main() { gl_Position = vec4(0.0); }",
                                            "out vec4 fragColor;\nvoid main() { fragColor = undefinedThing; }");
  ASSERT_FALSE(program);
  EXPECT_THAT(program.error(), HasSubstr("Lumora/Broken"));
  EXPECT_THAT(program.error(), HasSubstr("fragment"));
}

TEST(GlCapsTest, TheContextAnswersRenderTextureFormatsWhileTheRendererLives) {
  {
    // The inner scope ends the context's life before the last check. Without a context the skip
    // leaves the whole test, that check included.
    sdltest::Gl gl = sdltest::MakeGl(GlProfile::CORE);
    if (!gl.context) GTEST_SKIP() << "no GL context here: " << gl.error;
    EXPECT_TRUE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::ARGB32));
    // Desktop GL renders 16-bit normalised colour, which the headless (phone-like) answer denies.
    EXPECT_TRUE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::ARGB64));
  }
  // With the renderer gone the answer falls back to the headless one, so the same question now
  // gets a no.
  EXPECT_FALSE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::ARGB64));
}

}  // namespace
