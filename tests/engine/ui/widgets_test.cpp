// Toggles and their groups, scroll views, and what bound handlers do when they cannot run.
#include "tests/engine/ui/UiTestWorld.h"

namespace uitest {
namespace {

// Adds toggle helpers to the shared world. The recorder is one object that all toggles made here
// report to, so the order of entries in calls is the order in which handlers ran across toggles.
class UiWidgetsTest : public UiTestWorld {
 protected:
  // The base SetUp comes first, because the recorder object can only be created once the test
  // world is up.
  void SetUp() override {
    UiTestWorld::SetUp();
    recorder = GameObject::Create("Recorder");
    recorder->AddComponent<ToggleRecorder>();
  }
  // The starting state is written straight to the field, so it counts as the state before the test
  // and not as a change. The handler is bound before the toggle joins its group, so a test with a
  // group clears calls after building and before it measures anything.
  Toggle* AddToggle(GameObject* parent, const std::string& name, glm::vec2 centre, bool on, ToggleGroup* group) {
    GameObject* go = Box(parent, name, centre, {100, 100});
    go->AddComponent<Image>();
    auto* t = go->AddComponent<Toggle>();
    t->isOn = on;
    t->onValueChanged.push_back({recorder, "ToggleRecorder.OnToggle"});
    t->SetGroup(group);
    return t;
  }
  GameObject* recorder = nullptr;
};

// One run of the group test: the rule to set, and what a second click on the toggle that is
// already on must record and leave behind.
struct GroupCase {
  bool allowSwitchOff;
  std::vector<std::string> afterSecondClick;  // clicking the toggle that is on
  bool secondStaysOn;
};

TEST_F(UiWidgetsTest, AToggleGroupKeepsOneOn) {
  const GroupCase cases[] = {
      {false, {}, true},
      {true, {"t1:off"}, false},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.allowSwitchOff ? "switch-off allowed" : "one always on");
    // The bar is 1080 x 200 around (540, 960), so a child at (540, 100) sits in its exact middle.
    // That puts t1 under the taps at (540, 960), while t0 and t2 lie 340 units to either side and
    // are not touched.
    GameObject* tabs = Box(canvasObject, "Tabs", {540, 960}, {1080, 200});
    auto* group = tabs->AddComponent<ToggleGroup>();
    group->SetAllowSwitchOff(c.allowSwitchOff);
    Toggle* t0 = AddToggle(tabs, "t0", {200, 100}, true, group);
    Toggle* t1 = AddToggle(tabs, "t1", {540, 100}, false, group);
    Toggle* t2 = AddToggle(tabs, "t2", {880, 100}, false, group);
    calls.clear();

    Tap({540, 960});
    EXPECT_EQ(calls, (std::vector<std::string>{"t0:off", "t1:on"})) << "the others go off first";
    calls.clear();
    Tap({540, 960});
    EXPECT_EQ(calls, c.afterSecondClick);
    EXPECT_EQ(t1->isOn, c.secondStaysOn);

    calls.clear();
    // The silent setter still keeps the group rule. When switch-off is not allowed, t1 is on at
    // this point and goes off without an entry in calls; in the other case nothing was on.
    t2->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(t0->isOn || t1->isOn);
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{t2}));

    group->SetAllTogglesOff();
    EXPECT_EQ(calls, (std::vector<std::string>{"t2:off"})) << "allowed even when switching off is not";
    EXPECT_FALSE(group->AnyTogglesOn());
    // The next case builds its bar at the same spot, so this one must be gone at once or both
    // would lie under the same tap.
    DestroyImmediate(tabs);
  }
}

// Starting on, the first tap gives "Sound:off" and the second "Sound:on". SetIsOn(true) then
// changes nothing and adds no entry, and the silent setter turns it off without one, which leaves
// exactly two.
TEST_F(UiWidgetsTest, ATogglesHandlersRunOnlyWhenItsValueChanged) {
  Toggle* sound = AddToggle(canvasObject, "Sound", {540, 960}, true, nullptr);
  Tap({540, 960});
  Tap({540, 960});
  sound->SetIsOn(true);
  sound->SetIsOnWithoutNotify(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"Sound:off", "Sound:on"}));
  EXPECT_FALSE(sound->isOn);
  EXPECT_EQ(Selectable::Sender(), nullptr) << "only set while the handlers run";
}

TEST_F(UiWidgetsTest, BindingsThatCannotRunLogAnErrorAndTheRestStillRun) {
  GameObject* home = GameObject::Create("Home");
  home->AddComponent<HomeScreen>();
  GameObject* gone = GameObject::Create("Gone");
  GameObject* bare = GameObject::Create("Bare");
  GameObject* play = Box(canvasObject, "BtnPlay", {540, 960}, {200, 200});
  play->AddComponent<Image>();
  auto* button = play->AddComponent<Button>();
  // Of the six bindings the first and the fifth run. The null, destroyed, bare and unnamed ones
  // each log one error, in binding order, which is what the indexes into errors below rely on.
  button->onClick = {{home, "HomeScreen.ClickStartGame"},
                     {nullptr, "HomeScreen.ClickShop"},
                     {gone, "HomeScreen.ClickShop"},
                     {bare, "HomeScreen.ClickShop"},
                     {home, "ClickShop"},  // a bare method name finds it too
                     {home, ""}};
  // Destroyed only after it was bound, so the button holds a target that existed once. It must be
  // reported as missing, just like the null one.
  DestroyImmediate(gone);
  Tap({540, 960});
  EXPECT_EQ(calls, (std::vector<std::string>{"HomeScreen.ClickStartGame", "HomeScreen.ClickShop"}));
  // This has to be an ASSERT: the lines below index errors[0] to errors[3] and must not run on a
  // shorter list.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[0].find("Canvas/BtnPlay onClick"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("target of \"HomeScreen.ClickShop\" is missing"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("is missing"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("nothing on \"Bare\" handles \"HomeScreen.ClickShop\""), std::string::npos) << errors[2];
  EXPECT_NE(errors[3].find("no handler name"), std::string::npos) << errors[3];
}

class UiScrollTest : public UiTestWorld {
 protected:
  // A 400 x 400 viewport at the centre and a list 1000 tall, its top at the viewport's top.
  void Build() {
    // The view spans y 760 to 1160. The list hangs from its top edge and reaches down to 160, so
    // the scroll range is 1000 - 400 = 600 units. The item's centre is 900 above the list's
    // bottom, at y 1060, which is in view before any scrolling.
    GameObject* view = Box(canvasObject, "Scroll", {540, 960}, {400, 400});
    view->AddComponent<Image>();
    view->AddComponent<RectMask>();
    scroll = view->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    scroll->inertia = false;
    GameObject* list = Widget(view, "Content", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000});
    content = list->GetComponent<RectTransform>();
    scroll->content = content;
    item = AddButton(list, "Item", {200, 900}, {400, 100}, list, "HomeScreen.ClickStartGame");
    // The button already names this component's handler. The component only has to be on the list
    // by the time the click runs.
    list->AddComponent<HomeScreen>();
  }
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  Button* item = nullptr;
};

TEST_F(UiScrollTest, NormalisedPositionRoundTripsAtAnyScale) {
  for (const glm::ivec2 screen : {glm::ivec2(1080, 1920), glm::ivec2(1536, 2048)}) {
    SCOPED_TRACE(std::to_string(screen.x));
    runtime.SetScreenSize(screen.x, screen.y);
    Build();
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f) << "starts at the top";
    // With a range of 600, 0.25 puts the content at 450, 0.0 at 600, 0.6 at 240 and 1.0 at 0. The
    // figures are the same for both screens because anchoredPosition is not in screen pixels.
    for (const float v : {0.25f, 0.0f, 0.6f, 1.0f}) {
      scroll->SetVerticalNormalizedPosition(v);
      EXPECT_NEAR(scroll->VerticalNormalizedPosition(), v, 1e-4f);
      EXPECT_NEAR(content->anchoredPosition.y, (1.0f - v) * 600.0f, 1e-2f) << "in reference units";
    }
    scroll->SetVerticalNormalizedPosition(-2.0f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f) << "clamped";
    EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), 0.0f, 1e-4f) << "no wider than the view";
    // Build runs again for the next screen size, so the old view is removed first.
    DestroyImmediate(scroll->gameObject());
  }
}

TEST_F(UiScrollTest, DraggingMovesTheContentInsteadOfClicking) {
  Build();
  const glm::vec2 onItem = item->GetComponent<RectTransform>()->GetWorldRect().center();
  Down(onItem);
  EXPECT_TRUE(item->IsPressed());
  Move(onItem + glm::vec2(0, 10));  // under the drag threshold: still a press
  EXPECT_TRUE(item->IsPressed());
  EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);
  // The full 150 counts, including the first 10 that stayed under the threshold. The 30 sideways
  // are dropped because Build turned horizontal scrolling off.
  Move(onItem + glm::vec2(30, 150));
  EXPECT_FALSE(item->IsPressed());
  EXPECT_NEAR(content->anchoredPosition.y, 150.0f, 1e-3f) << "follows the finger from the press, one axis only";
  EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0.0f);
  Move(onItem + glm::vec2(0, 2000));
  EXPECT_NEAR(content->anchoredPosition.y, 600.0f, 1e-3f) << "stops at the end";
  // Coming back from far past the end lands on 100, not on 600 less the way back: the offset is
  // taken from the press point, and the clamp leaves nothing to unwind.
  Move(onItem + glm::vec2(0, 100));
  Up(onItem + glm::vec2(0, 100));
  EXPECT_TRUE(calls.empty()) << "a scroll is not a click";
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f - 100.0f / 600.0f, 1e-4f);

  // Scrolled by 100, the item's centre is at y 1160, right on the view's top edge, and only its
  // lower half from 1110 to 1160 is visible. The tap at 1135 falls inside that half.
  Tap(item->GetComponent<RectTransform>()->GetWorldRect().center() - glm::vec2(0, 25));  // its part still in view
  EXPECT_EQ(calls, (std::vector<std::string>{"HomeScreen.ClickStartGame"})) << "a tap still clicks";
}

TEST_F(UiScrollTest, InertiaGlidesOnAndStopsInsideTheEnds) {
  Build();
  // Set after Build, which turns inertia off so that the other tests get exact positions.
  scroll->inertia = true;
  const glm::vec2 p(540, 900);
  Down(p);
  for (int i = 1; i <= 5; ++i) Move(p + glm::vec2(0, 20.0f * i));
  Up(p + glm::vec2(0, 100));
  const float released = content->anchoredPosition.y;
  runtime.RunFrames(5);
  EXPECT_GT(content->anchoredPosition.y, released + 10.0f);
  runtime.RunFor(5.0);
  // The velocity must be exactly zero, not just small, so the glide has truly ended after five
  // seconds.
  EXPECT_EQ(scroll->velocity(), glm::vec2(0.0f));
  EXPECT_LE(content->anchoredPosition.y, 600.0f + 1e-3f);
}

}  // namespace
}  // namespace uitest
