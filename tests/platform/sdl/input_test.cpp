// SDL's touch and mouse events reach the UI first and the full-screen touch surface second,
// as one primary pointer in the engine's screen pixels (origin bottom-left).
#include <string>
#include <vector>

#include <SDL_events.h>
#include <SDL_touch.h>
#include <gtest/gtest.h>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/ui/Ui.h"
#include "platform/sdl/PointerInput.h"

namespace sdltest {

std::vector<std::string> inputCalls;

/// The screen a test button calls, and the game's listener on the touch surface.
class InputTestScreen : public engine::Component, public engine::IPointerListener {
 public:
  void ClickPlay() { inputCalls.push_back("click"); }
  void OnPointerDown(const engine::PointerData& p) override { inputCalls.push_back("down " + Where(p)); }
  void OnPointerDrag(const engine::PointerData& p) override { inputCalls.push_back("drag " + Where(p)); }
  void OnPointerUp(const engine::PointerData& p) override { inputCalls.push_back("up " + Where(p)); }

 private:
  static std::string Where(const engine::PointerData& p) {
    return std::to_string(static_cast<int>(p.position.x)) + "," + std::to_string(static_cast<int>(p.position.y));
  }
};

LUMORA_COMPONENT(InputTestScreen, InputTestScreen) { t.Handler("ClickPlay", &InputTestScreen::ClickPlay); }

namespace {

using namespace engine;

// A 270 x 480 window on a 2x display: 540 x 960 drawable pixels, a button across the top half.
class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    inputCalls.clear();
    runtime.SetScreenSize(540, 960);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* play = GameObject::Create("Play");
    play->transform()->SetParent(canvas->transform(), false);
    auto* rt = play->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0.5f}, {1, 1});
    rt->SetSizeDelta({0, 0});
    play->AddComponent<Image>();
    GameObject* hero = GameObject::Create("Hero");
    screen = hero->AddComponent<InputTestScreen>();
    play->AddComponent<Button>()->onClick.push_back({hero, "InputTestScreen.ClickPlay"});
    hero->AddComponent<TouchSurface>();
    pointer.SetSizes({270, 480}, {540, 960});
  }

  void Feed(const SDL_Event& e) {
    pointer.Handle(e, runtime.input());
    runtime.Frame(1.0 / 60.0);
  }
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }

  Runtime runtime;
  InputTestScreen* screen = nullptr;
  platform::PointerInput pointer;
};

TEST_F(InputTest, AClickOnTheButtonGoesToTheButtonNotToTheTouchSurface) {
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 135, 100));  // window y 100 of 480: the top half
  Feed(Mouse(SDL_MOUSEBUTTONUP, 135, 100));
  EXPECT_EQ(inputCalls, std::vector<std::string>{"click"});
}

TEST_F(InputTest, AFingerBelowTheUiDragsOnTheTouchSurfaceInDrawablePixels) {
  Feed(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
  Feed(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.875f));
  Feed(Finger(SDL_FINGERUP, 7, 0.5f, 0.875f));
  EXPECT_EQ(inputCalls, (std::vector<std::string>{"down 135,240", "drag 270,120", "up 270,120"}));
}

TEST_F(InputTest, OnlyTheFirstFingerCountsAndMadeUpEventsAreIgnored) {
  Feed(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.75f));
  Feed(Finger(SDL_FINGERDOWN, 2, 0.5f, 0.25f));                      // a second finger on the button
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 135, 100, SDL_TOUCH_MOUSEID));     // SDL's mouse copy of a touch
  Feed(Finger(SDL_FINGERUP, 2, 0.5f, 0.25f));
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 135, 100));                        // the real mouse, while a finger is down
  Feed(Finger(SDL_FINGERUP, 1, 0.5f, 0.75f));
  Feed(Finger(SDL_FINGERDOWN, 3, 0.5f, 0.75f, SDL_MOUSE_TOUCHID));   // SDL's touch copy of a click
  EXPECT_EQ(inputCalls, (std::vector<std::string>{"down 270,240", "up 270,240"}));
}

TEST_F(InputTest, LosingFocusMidPressLetsThePointerGo) {
  Feed(Mouse(SDL_MOUSEBUTTONDOWN, 135, 400));
  EXPECT_TRUE(pointer.held());
  pointer.Release(runtime.input());
  runtime.Frame(1.0 / 60.0);
  EXPECT_FALSE(pointer.held());
  EXPECT_EQ(inputCalls, (std::vector<std::string>{"down 270,160", "up 270,160"}));
  EXPECT_FALSE(Input::GetPointer());
}

}  // namespace
}  // namespace sdltest
