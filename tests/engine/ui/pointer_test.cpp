// Pointer routing: who takes a press, when it clicks, and what reaches the touch surface.
#include "engine/core/Time.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace uitest {
namespace {

// Records the surface's pointer as its own-object listener sees it.
class TouchProbe : public Component, public IPointerListener {
 public:
  void OnPointerDown(const PointerData& d) override { Record("down", d); }
  void OnPointerDrag(const PointerData& d) override { Record("drag", d); }
  void OnPointerUp(const PointerData& d) override { Record("up", d); }

 private:
  // Gives lines such as "drag 130,1460 from 100,1500 by 30,-40": position, where the press began,
  // and the step since the last event. Casting to int keeps the text exact to compare.
  static void Record(const char* what, const PointerData& d) {
    const auto i = [](float v) { return std::to_string(static_cast<int>(v)); };
    calls.push_back(std::string(what) + " " + i(d.position.x) + "," + i(d.position.y) + " from " + i(d.pressPosition.x) +
                    "," + i(d.pressPosition.y) + " by " + i(d.delta.x) + "," + i(d.delta.y));
  }
};

class UiPointerTest : public UiTestWorld {
 protected:
  void SetUp() override {
    // Has to come first: it creates the canvas that home is attached to and clears the calls.
    UiTestWorld::SetUp();
    home = GameObject::Create("Home");
    // Home has no RectTransform, yet widgets under it are laid out as if directly on the canvas,
    // so their centres below are screen positions.
    home->transform()->SetParent(canvasObject->transform(), false);
    home->AddComponent<HomeScreen>();
    GameObject* surfaceObject = GameObject::Create("TouchArea");
    surface = surfaceObject->AddComponent<TouchSurface>();
    // On the same object as the surface, so it hears the pointer without a binding. Its lines in
    // calls also reveal any press that slips past the widgets.
    surfaceObject->AddComponent<TouchProbe>();
  }
  GameObject* home = nullptr;
  TouchSurface* surface = nullptr;
};

TEST_F(UiPointerTest, TheFrontMostWidgetTakesThePress) {
  AddButton(home, "Back", {540, 960}, {400, 400}, home, "HomeScreen.ClickShop");
  AddButton(home, "Front", {640, 960}, {400, 400}, home, "HomeScreen.ClickStartGame");  // later sibling
  // Back spans x 340 to 740 and Front 440 to 840. Both lie under 700, while 400 is over Back
  // alone.
  Tap({700, 960});
  Tap({400, 960});
  EXPECT_EQ(calls, (std::vector<std::string>{"HomeScreen.ClickStartGame", "HomeScreen.ClickShop"}));

  // A canvas with a higher sorting order covers this one, though it was made later.
  calls.clear();
  GameObject* popup = GameObject::Create("Popup");
  popup->AddComponent<RectTransform>();
  popup->AddComponent<Canvas>()->SetSortingOrder(10);
  canvas->SetSortingOrder(0);
  // A plain image with no button is enough to take a press, even when it is half transparent.
  Box(popup, "Shade", {540, 960}, {1080, 1920})->AddComponent<Image>()->SetColor({0, 0, 0, 0.5f});
  Tap({700, 960});
  EXPECT_TRUE(calls.empty()) << "the shade swallows the tap";
  EXPECT_TRUE(EventSystem::IsPointerOverUI());
}

TEST_F(UiPointerTest, ANonInteractableTargetSwallowsThePointer) {
  AddButton(home, "Play", {540, 960}, {400, 400}, home, "HomeScreen.ClickStartGame");
  // Spans x 440 to 640 in front of Play's 340 to 740, so a tap at 540 has both under it.
  Button* locked = AddButton(home, "Locked", {540, 960}, {200, 200}, home, "HomeScreen.ClickShop");
  locked->SetInteractable(false);
  GameObject* hint = Box(home, "Hint", {700, 960}, {50, 50});  // a clear label with no raycast
  hint->AddComponent<Text>()->SetRaycastTarget(false);

  // Were a locked button merely skipped, Play would click, or the probe would record a touch.
  Tap({540, 960});
  EXPECT_TRUE(calls.empty()) << "neither the locked button nor the one behind it, nor the surface";
  EXPECT_FALSE(locked->IsPressed());
  // Over Hint and Play but beside Locked, so the raycast flag alone decides this one.
  Tap({700, 960});
  EXPECT_EQ(calls, (std::vector<std::string>{"HomeScreen.ClickStartGame"})) << "a non-target lets it through";
}

TEST_F(UiPointerTest, EmptySpaceGoesToTheTouchSurfaceAndWidgetPressesNever) {
  AddButton(home, "Play", {540, 300}, {400, 200}, home, "HomeScreen.ClickStartGame");
  surface->onPointerDown.push_back({home, "ListenInput.OnPointerDown"});  // bound on another object ...
  // Added after the binding was made: the handler is looked up when the event fires, not when the
  // binding is stored.
  home->AddComponent<ListenInput>();                                      // ... that has the handler

  Down({100, 1500});
  Move({130, 1460});
  Move({130, 1460});  // no movement, no drag
  Move({540, 300});   // over the button: still the surface's pointer
  Up({540, 300});
  // The probe on the surface's own object hears the press before the bound handler. Each drag is
  // measured from the last position, 540 - 130 = 410 and 300 - 1460 = -1160, while "from" stays at
  // the press. The release carries no delta.
  EXPECT_EQ(calls, (std::vector<std::string>{"down 100,1500 from 100,1500 by 0,0", "bound down 100,1500",
                                             "drag 130,1460 from 100,1500 by 30,-40",
                                             "drag 540,300 from 100,1500 by 410,-1160",
                                             "up 540,300 from 100,1500 by 0,0"}))
      << "and no click on the button it was released over";

  calls.clear();
  // The same path the other way round: the press starts on the button and leaves it, and the
  // surface must hear neither the move nor the release.
  Down({540, 300});
  EXPECT_TRUE(EventSystem::Current().IsPointerCapturedByUI());
  Move({100, 1500});
  Up({100, 1500});
  EXPECT_TRUE(calls.empty()) << "a press that began on a widget stays the widget's";

  // Only the front-most surface hears the pointer.
  GameObject* other = GameObject::Create("LaterArea");
  other->AddComponent<TouchSurface>();
  // The later surface takes this tap. It has no listener, so an empty list means the first one
  // heard nothing.
  Tap({100, 1500});
  EXPECT_TRUE(calls.empty());
  other->SetActive(false);
  Tap({100, 1500});
  // The probe's down, the bound down and the probe's up; a tap has no move and so no drag.
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(UiPointerTest, AClickNeedsTheReleaseOverTheSameWidget) {
  Button* a = AddButton(home, "A", {300, 960}, {200, 200}, home, "HomeScreen.ClickStartGame");
  AddButton(home, "B", {800, 960}, {200, 200}, home, "HomeScreen.ClickShop");

  Down({300, 960});
  EXPECT_TRUE(a->IsPressed());
  // The press is handled within the frame that Down() runs, and no other frame follows, so the
  // times match exactly.
  EXPECT_EQ(a->pressTime(), Time::UnscaledTimeSinceStart());
  Move({800, 960});
  EXPECT_FALSE(a->IsPressed()) << "pressed only while the pointer is over it";
  Up({800, 960});
  EXPECT_TRUE(calls.empty()) << "released over B: neither clicks";

  Down({300, 960});
  // A ends at x = 400 and B begins at 700, so the pointer is over neither here.
  Move({600, 960});
  // Inside A but not where the press began: what counts is the widget, not the exact point.
  Move({310, 950});
  EXPECT_TRUE(a->IsPressed());
  Up({310, 950});
  EXPECT_EQ(calls, (std::vector<std::string>{"HomeScreen.ClickStartGame"})) << "back over A before release";
  EXPECT_FALSE(a->IsPressed());
}

struct GroupCase {
  const char* what;
  float alpha;
  bool interactable, blocksRaycasts;
  bool drawn;
  std::vector<std::string> tapped;  // what a tap at the button's centre reaches
  // Whether FindPressable returns the button. When it does not, there is nothing to press and
  // pressLands goes unchecked.
  bool findable;
  bool pressLands;
};

TEST_F(UiPointerTest, CanvasGroupAlphaInteractableAndBlocksRaycasts) {
  // Drawing, tapping and finding are separate questions. At alpha 0 a tap still clicks the button,
  // though it is neither drawn nor found. Without raycasts the button is drawn and found, but a
  // press at its place lands on Under, so Press reports false.
  const GroupCase cases[] = {
      {"plain", 1, true, true, true, {"HomeScreen.ClickStartGame"}, true, true},
      {"alpha 0 hides but still blocks", 0, true, true, false, {"HomeScreen.ClickStartGame"}, false, false},
      {"not interactable swallows", 1, false, true, true, {}, false, false},
      {"no raycasts falls through", 1, true, false, true, {"HomeScreen.ClickShop"}, true, false},
  };
  AddButton(home, "Under", {540, 960}, {600, 600}, home, "HomeScreen.ClickShop");
  GameObject* panel = Box(home, "Panel", {540, 960}, {400, 400});
  auto* group = panel->AddComponent<CanvasGroup>();
  // The panel's corner is at (340, 760), so (200, 200) inside it is (540, 960) on screen, right
  // over Under's centre.
  AddButton(panel, "Play", {200, 200}, {200, 200}, home, "HomeScreen.ClickStartGame");
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.what);
    // All three are set on every pass, so nothing carries over from the case before.
    group->SetAlpha(c.alpha);
    group->SetInteractable(c.interactable);
    group->SetBlocksRaycasts(c.blocksRaycasts);
    std::vector<UiDrawItem> items;
    UiWorld::Current().Collect(items);
    // Under is drawn in every case and Play when its group shows it; the panel itself has no
    // graphic.
    EXPECT_EQ(items.size(), c.drawn ? 2u : 1u);
    calls.clear();
    Tap({540, 960});
    EXPECT_EQ(calls, c.tapped);
    Selectable* found = ui::FindPressable("HomeScreen.ClickStartGame");
    EXPECT_EQ(found != nullptr, c.findable);
    calls.clear();
    if (found) {
      EXPECT_EQ(ui::Press(*found), c.pressLands) << "Press goes through the router like a finger";
    }
  }
}

TEST_F(UiPointerTest, NestedGroupsMultiplyAlphaAndCombineFlags) {
  GameObject* outer = Box(home, "Outer", {540, 960}, {400, 400});
  auto* outerGroup = outer->AddComponent<CanvasGroup>();
  outerGroup->SetAlpha(0.5f);
  outerGroup->SetInteractable(false);
  GameObject* inner = Box(outer, "Inner", {200, 200}, {300, 300});
  inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  // Inner's corner is at (390, 810), which puts Play's centre at (540, 960), where the taps go.
  Button* play = AddButton(inner, "Play", {150, 150}, {100, 100}, home, "HomeScreen.ClickStartGame");

  std::vector<UiDrawItem> items;
  UiWorld::Current().Collect(items);
  ASSERT_EQ(items.size(), 1u);
  // 0.5 x 0.5 from the two groups, with the image itself opaque.
  EXPECT_FLOAT_EQ(items[0].color.a, 0.25f);
  // One group that is not interactable is enough, even though the nearer one allows input.
  EXPECT_FALSE(play->IsInteractable());
  Tap({540, 960});
  EXPECT_TRUE(calls.empty());

  inner->GetComponent<CanvasGroup>()->ignoreParentGroups = true;
  // The same vector is passed again and its first item must show the new alpha, so Collect
  // replaces the old contents. Inner now counts alone: alpha 0.5, and interactable once more.
  UiWorld::Current().Collect(items);
  EXPECT_FLOAT_EQ(items[0].color.a, 0.5f);
  EXPECT_TRUE(play->IsInteractable());
  Tap({540, 960});
  EXPECT_EQ(calls, (std::vector<std::string>{"HomeScreen.ClickStartGame"}));
}

TEST_F(UiPointerTest, FindPressableSkipsWhatAPlayerCouldNotPress) {
  const std::string handler = "HomeScreen.ClickStartGame";
  GameObject* hidden = Box(home, "HiddenScreen", {540, 960}, {1080, 1920});
  AddButton(hidden, "InHidden", {540, 960}, {200, 200}, home, handler);
  hidden->SetActive(false);
  AddButton(home, "Locked", {540, 1200}, {200, 200}, home, handler)->SetInteractable(false);
  GameObject* faded = Box(home, "Faded", {540, 960}, {1080, 1920});
  faded->AddComponent<CanvasGroup>()->SetAlpha(0.0f);
  AddButton(faded, "InFaded", {540, 960}, {200, 200}, home, handler);
  GameObject* mask = Box(home, "Viewport", {540, 960}, {200, 200});
  mask->AddComponent<RectMask>();
  // The viewport covers y 860 to 1060, while this button's centre is at 860 + 1000 = 1860, so it
  // is clipped away completely.
  AddButton(mask, "ScrolledAway", {100, 1000}, {200, 200}, home, handler);
  AddButton(home, "Disabled", {540, 300}, {200, 200}, home, handler)->SetEnabled(false);
  // Five buttons carry the handler, and each is ruled out for its own reason. Any one wrongly
  // accepted would be returned here.
  EXPECT_EQ(ui::FindPressable(handler), nullptr);

  Button* back = AddButton(home, "Back", {200, 300}, {200, 200}, home, handler);
  // Stands beside Back, not over it, so the answer below depends on drawing order and not on one
  // covering the other.
  Button* front = AddButton(home, "Front", {800, 300}, {200, 200}, home, handler);
  EXPECT_EQ(ui::FindPressable(handler), front) << "the first from the front";
  front->gameObject()->SetActive(false);
  EXPECT_EQ(ui::FindPressable(handler), back);
  EXPECT_EQ(ui::FindPressable("HomeScreen.ClickStart"), nullptr) << "exactly that name";

  auto* toggle = Box(home, "Sound", {540, 1600}, {100, 100})->AddComponent<Toggle>();
  toggle->gameObject()->AddComponent<Image>();
  toggle->onValueChanged.push_back({home, "HomeScreen.ClickShop"});
  // The name is matched against a toggle's onValueChanged as well as a button's onClick.
  EXPECT_EQ(ui::FindPressable("HomeScreen.ClickShop"), toggle);

  // Front is inactive by now, so this press goes to Back.
  EXPECT_TRUE(ui::Press(handler));
  EXPECT_TRUE(ui::Press("HomeScreen.ClickShop"));
  // The toggle starts on, so a single press leaves it off.
  EXPECT_FALSE(toggle->isOn);
  // An unknown name returns false and calls nothing, as the two entries below confirm.
  EXPECT_FALSE(ui::Press("HomeScreen.Nothing"));
  EXPECT_EQ(calls, (std::vector<std::string>{"HomeScreen.ClickStartGame", "HomeScreen.ClickShop"}));
}

}  // namespace
}  // namespace uitest
