// A held button shrinks about its centre and darkens; a disabled one is drawn grey.
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Ui.h"

namespace {

using namespace engine;

// Draws one red button and judges it by its pixels. The context is declared before the runtime and
// so outlives it.
class UiFeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gl = sdltest::MakeGl(platform::GlProfile::CORE);
    if (!gl.context) GTEST_SKIP() << "no GL context here: " << gl.error;
    runtime.SetScreenSize(200, 200);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>()->referenceResolution = {200, 200};  // one unit a pixel
    GameObject* go = GameObject::Create("Button");
    go->transform()->SetParent(canvas->transform(), false);
    // Centred on the 200 pixel screen, the button spans 50 to 150 both ways.
    go->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
    go->AddComponent<Image>()->SetColor({1, 0, 0, 1});
    button = go->AddComponent<Button>();
  }
  sdltest::Picture Draw() {
    sdltest::Picture p;
    gl.context->Capture(runtime, p.rgba);
    // Capture fills only the bytes; the size has to be set by hand to match the screen size before
    // At is used.
    p.width = p.height = 200;
    return p;
  }

  sdltest::Gl gl;
  Runtime runtime;
  Button* button = nullptr;
};

TEST_F(UiFeedbackTest, AHeldButtonShrinksAndDarkensThenComesBack) {
  // The first point lies 2 pixels inside the left edge. Shrinking about the centre to a scale s
  // moves that edge to 100 - 50s, so any scale below 0.96 uncovers the point.
  const glm::vec2 nearEdge(52, 100), centre(100, 100);
  const sdltest::Picture idle = Draw();
  EXPECT_EQ(idle.At(nearEdge).r, 255);
  EXPECT_EQ(idle.At(centre).r, 255);

  // The event waits in the queue until a frame runs.
  runtime.input().Queue({PointerEvent::Type::DOWN, centre});
  runtime.RunFrames(8);  // past the press animation
  const sdltest::Picture held = Draw();
  EXPECT_LT(held.At(nearEdge).r, 40) << "the edge has moved inwards";
  // The centre stays covered, so its drop in red is the darkening alone: visible, but slight.
  EXPECT_LT(held.At(centre).r, 250);
  EXPECT_GT(held.At(centre).r, 200);

  runtime.input().Queue({PointerEvent::Type::UP, centre});
  runtime.RunFrames(1);
  EXPECT_EQ(Draw().At(nearEdge).r, 255);
}

TEST_F(UiFeedbackTest, ADisabledButtonIsGrey) {
  button->SetInteractable(false);
  const glm::ivec4 c = Draw().At({100, 100});
  // Plain red would differ from its green by 255. Both limits together ask for less red and some
  // green, as in grey.
  EXPECT_LT(c.r - c.g, 90) << "most of the red is gone";
  EXPECT_GT(c.g, 40);
}

}  // namespace
