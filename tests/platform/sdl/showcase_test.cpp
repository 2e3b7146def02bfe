// The render showcase at 540 x 960: known pixels of its panels, fills, text, bodies and shadow.
// Points come from the scene's own layout (RectTransforms, the camera), not from numbers
// copied out of a picture, so moving a panel in the scene moves the check with it.
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace {

using namespace engine;

struct Shot {
  std::string skip;
  std::unique_ptr<Runtime> runtime;
  sdltest::Gl gl;
  sdltest::Picture picture;
  sdltest::Picture unshadowed;  // the same frame with the shadow map switched off
};

Shot& TheShot() {
  static Shot shot = [] {
    Shot s;
    s.gl = sdltest::MakeGl(platform::GlProfile::CORE);
    if (!s.gl.context) {
      s.skip = "no GL context here: " + s.gl.error;
      return s;
    }
    s.runtime = std::make_unique<Runtime>();
    s.runtime->SetScreenSize(540, 960);
    Resources::SetContentRoot(LUMORA_CONTENT_DIR);
    if (auto layers = Physics::LoadLayers("physics"); !layers) ADD_FAILURE() << layers.error();
    SceneLoader::SetLayerResolver([](std::string_view n) { return Physics::NameToLayer(n); });
    SceneLoader::InstallSceneBuilder(s.runtime->scenes());
    if (!s.runtime->scenes().LoadNow("Showcase")) {
      ADD_FAILURE() << "the showcase did not load: " << s.runtime->scenes().lastError();
      s.skip = "no showcase";
      return s;
    }
    s.runtime->RunFrames(1);
    platform::RenderContext& ctx = *s.gl.context;
    for (sdltest::Picture* p : {&s.picture, &s.unshadowed}) {
      ctx.renderer().settings().shadows = p == &s.picture;
      ctx.Capture(*s.runtime, p->rgba);
      p->width = 540;
      p->height = 960;
    }
    ctx.renderer().settings().shadows = true;
    return s;
  }();
  return shot;
}

class ShowcaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!TheShot().skip.empty()) GTEST_SKIP() << TheShot().skip;
  }
  const sdltest::Picture& picture() const { return TheShot().picture; }
  /// The screen rect (pixels, bottom-left origin) of a UI object by path.
  static UiRect Rect(const char* path) {
    GameObject* go = GameObject::Find(path);
    EXPECT_NE(go, nullptr) << path;
    auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
    return rt ? rt->GetWorldRect() : UiRect{};
  }
  /// Where a world object's origin lands on the screen.
  static glm::vec2 OnScreen(const char* path) {
    GameObject* go = GameObject::Find(path);
    EXPECT_NE(go, nullptr) << path;
    return go ? glm::vec2(Camera::main()->WorldToScreenPoint(go->transform()->position())) : glm::vec2(0.0f);
  }
  static int Spread(glm::ivec4 c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }
};

TEST_F(ShowcaseTest, FilledImagesStopAtTheirFillAmount) {
  // The level bar: gold up to 65 % of its width, the dark track after.
  const UiRect bar = Rect("Canvas/Progress/Fill");
  const float edge = bar.x + bar.width * 0.65f, midY = bar.y + bar.height * 0.5f;
  const glm::ivec4 filled = picture().At({edge - 6, midY}), empty = picture().At({edge + 6, midY});
  EXPECT_GT(filled.r, 200);
  EXPECT_GT(filled.g, 140);
  EXPECT_LT(filled.b, 120);
  EXPECT_LT(empty.r, 150) << "past the fill the track shows";

  // The timer ring fills 70 % clockwise from the top: the upper right is lit, the upper left not.
  const UiRect ring = Rect("Canvas/Timer/Fill");
  const glm::vec2 c = ring.center();
  const float r = ring.width * 0.5f - 15.0f * ring.width / 244.0f;  // the middle of the ring's band
  auto at = [&](float clockwiseFromTop) {
    const float a = glm::radians(90.0f - clockwiseFromTop);
    return picture().At(c + r * glm::vec2(std::cos(a), std::sin(a)));
  };
  const glm::ivec4 lit = at(45.0f), unlit = at(300.0f);
  EXPECT_GT(lit.r, 200);
  EXPECT_LT(lit.b, 100);
  EXPECT_LT(unlit.r, 200) << "the last 30 % of the turn is unfilled";

  // The power gauge fills 45 % from the bottom.
  const UiRect gauge = Rect("Canvas/Power/Fill");
  const glm::ivec4 low = picture().At({gauge.center().x, gauge.y + gauge.height * 0.3f});
  const glm::ivec4 high = picture().At({gauge.center().x, gauge.y + gauge.height * 0.6f});
  EXPECT_GT(low.g, 180);
  EXPECT_LT(high.g, 120);
}

TEST_F(ShowcaseTest, PanelsCoverTheWorldAndThePictureInPictureShowsTheSecondCamera) {
  // The frame around the picture-in-picture is white wherever the view leaves a border.
  const UiRect face = Rect("Canvas/PictureInPicture/Face");
  const glm::ivec4 frame = picture().At({face.x + 8, face.center().y});
  EXPECT_GE(std::min({frame.r, frame.g, frame.b}), 235);
  // The view is the preview camera's pink sky (its top corner, away from the figure).
  const UiRect view = Rect("Canvas/PictureInPicture/Face/View");
  const glm::ivec4 sky = picture().At({view.x + 6, view.y + view.height - 6});
  EXPECT_GT(sky.r, 230);
  EXPECT_GT(sky.r, sky.g + 8);
  EXPECT_GT(sky.b, sky.g) << "pink: red and blue over green";
}

TEST_F(ShowcaseTest, TheDeadEnemyIsGreyAndTheLiveOneKeepsItsGreen) {
  const glm::ivec4 dead = picture().At(OnScreen("EnemyDead/Body"));
  const glm::ivec4 live = picture().At(OnScreen("Enemy/Body"));
  EXPECT_LT(Spread(dead), 16) << "the grey fade leaves no hue: " << dead.r << "," << dead.g << "," << dead.b;
  EXPECT_GT(live.g, live.r + 15);
  EXPECT_GT(live.g, live.b + 15);
}

TEST_F(ShowcaseTest, TextIsDrawnWithItsOutlineAndTheDisabledButtonIsGreyed) {
  const UiRect label = Rect("Canvas/TopBar/Level");
  int white = 0, dark = 0;
  for (float y = label.y; y < label.y + label.height; y += 1.0f)
    for (float x = label.x; x < label.x + label.width; x += 1.0f) {
      const glm::ivec4 p = picture().At({x, y});
      if (std::min({p.r, p.g, p.b}) >= 240) ++white;
      if (p.r + p.g + p.b < 300) ++dark;
    }
  EXPECT_GT(white, 400) << "the letters' fill";
  EXPECT_GT(dark, 150) << "their dark outline";

  // Sampled at the buttons' left ends, away from their labels.
  const UiRect shop = Rect("Canvas/Buttons/Shop"), skins = Rect("Canvas/Buttons/Skins");
  const glm::ivec4 disabled = picture().At({shop.x + 40, shop.center().y + 10});
  const glm::ivec4 enabled = picture().At({skins.x + 40, skins.center().y + 10});
  EXPECT_GT(Spread(enabled), 120) << "a live button keeps its colour";
  EXPECT_LT(Spread(disabled), Spread(enabled) / 2) << "a disabled one is greyed";
}

TEST_F(ShowcaseTest, TheSunCastsShadowsThatTheSwitchTakesAway) {
  const sdltest::Picture& lit = TheShot().unshadowed;
  int darker = 0;
  for (size_t i = 0; i < lit.rgba.size(); i += 4) {
    const int a = picture().rgba[i] + picture().rgba[i + 1] + picture().rgba[i + 2];
    const int b = lit.rgba[i] + lit.rgba[i + 1] + lit.rgba[i + 2];
    if (b - a > 60) ++darker;
  }
  EXPECT_GT(darker, 2000) << "pixels in shadow only while shadows are on";
}

}  // namespace
