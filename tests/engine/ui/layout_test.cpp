// Canvas scaling, anchored layout, transforms on the way, fills and the draw list.
#include <cmath>
#include <optional>

#include "engine/content/Reflect.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace uitest {
namespace {

// Pixels. The expected values are worked out by hand, so this allows for float rounding and little
// else.
constexpr float kEps = 1e-3f;

// x and y are the bottom-left corner, as y grows upwards. The tolerance is absolute for each
// component; the scaling test passes a wider one because its factors, such as 1536 / 1080, are not
// exact.
void ExpectRect(const UiRect& r, float x, float y, float w, float h, float eps = kEps) {
  EXPECT_NEAR(r.x, x, eps);
  EXPECT_NEAR(r.y, y, eps);
  EXPECT_NEAR(r.width, w, eps);
  EXPECT_NEAR(r.height, h, eps);
}

using UiLayoutTest = UiTestWorld;

struct ScaleCase {
  int width, height;
  std::optional<float> match;  // unset: the canvas default
  // Screen pixels per reference unit, so the size below is the screen size divided by this.
  float scale;
  glm::vec2 size;  // reference units
};

TEST_F(UiLayoutTest, CanvasScalesTheReferenceResolutionToTheScreen) {
  // The reference is 1080 x 1920. Matching the width at 1536 x 2048 gives 1536 / 1080 = 1.422, and
  // 2048 / 1.422 leaves 1440 units of height. Matching the height at 1080 x 2400 gives 2400 / 1920
  // = 1.25, and 1080 / 1.25 leaves 864 units of width. A match of 0.5 takes the geometric mean of
  // both ratios: sqrt(1.422 x 1.067) = 1.232.
  const ScaleCase cases[] = {
      {1080, 1920, std::nullopt, 1.0f, {1080, 1920}},
      {540, 960, std::nullopt, 0.5f, {1080, 1920}},
      {1080, 2400, std::nullopt, 1.0f, {1080, 2400}},  // 9:20: the extra height is canvas
      {1080, 2520, std::nullopt, 1.0f, {1080, 2520}},  // 9:21
      {1536, 2048, std::nullopt, 1536.0f / 1080.0f, {1080, 1440}},  // 3:4 keeps the width
      {1080, 2400, 1.0f, 1.25f, {864, 1920}},
      {1536, 2048, 1.0f, 2048.0f / 1920.0f, {1440, 1920}},
      {1536, 2048, 0.5f, std::sqrt(1536.0f / 1080.0f * 2048.0f / 1920.0f), {1247.077f, 1662.769f}},
  };
  GameObject* full = Widget(canvasObject, "Full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  GameObject* box = Box(canvasObject, "Box", {100, 100}, {100, 50});
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // No frame runs between this and the checks, so the new size must reach the canvas and its
    // widgets as soon as they are asked.
    runtime.SetScreenSize(c.width, c.height);
    if (c.match) canvas->SetMatchWidthOrHeight(*c.match);
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas->Size().x, c.size.x, 0.01f);
    EXPECT_NEAR(canvas->Size().y, c.size.y, 0.01f);
    // A stretched widget covers the screen; a fixed one scales with the canvas.
    ExpectRect(full->GetComponent<RectTransform>()->GetWorldRect(), 0, 0, float(c.width), float(c.height), 0.01f);
    // Centre (100, 100) and size 100 x 50 put the bottom-left corner at (50, 75) units. At scale
    // 0.5 that is 25, 37.5, 50, 25 in pixels.
    ExpectRect(box->GetComponent<RectTransform>()->GetWorldRect(), 50 * c.scale, 75 * c.scale, 100 * c.scale,
               50 * c.scale, 0.01f);
    // The canvas is shared by the cases. Going back to 0, which matches the width, lets a case
    // without its own match follow one that set it.
    canvas->SetMatchWidthOrHeight(0.0f);
  }
}

struct RectCase {
  const char* what;
  // Anchors are fractions of the parent's rect and the pivot a fraction of the widget's own;
  // position and size are in reference units, which equal pixels here.
  glm::vec2 anchorMin, anchorMax, pivot, position, size;
  UiRect expected;  // screen pixels at 1080 x 1920
};

TEST_F(UiLayoutTest, AnchorsPivotAndSizeGiveExactPixels) {
  // A panel inset 40 units from every edge: (40, 40) to (1040, 1880).
  GameObject* panel = Widget(canvasObject, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-80, -80});
  // The panel is 1000 x 1840 at (40, 40). Where the anchors coincide, size is the size itself: the
  // off-centre pivot sits at (540, 960), so x = 540 - 0.25 x 200 = 490 and y = 960 - 100 = 860.
  // Where they differ, size is added to the span between them: the middle band spans 250 to 750
  // inside the panel, so it starts at 290 and is 500 wide.
  const RectCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
      {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {50, 60, 100, 50}},
      {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {930, 1810, 100, 50}},
      {"off-centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 1}, {0, 0}, {200, 100}, {490, 860, 200, 100}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200}, {40, 1680, 1000, 200}},
      {"inset stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -40}, {90, 60, 900, 1800}},
      {"stretch moved by its pivot", {0, 0}, {1, 1}, {0, 0}, {30, 0}, {-100, 0}, {70, 40, 900, 1840}},
      {"middle band", {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0}, {0, 0}, {0, 100}, {290, 960, 500, 100}},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* go = Widget(panel, c.what, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    const auto* rt = go->GetComponent<RectTransform>();
    ExpectRect(rt->GetWorldRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    // The local rect has the pivot at its origin.
    ExpectRect(rt->rect(), -c.pivot.x * c.expected.width, -c.pivot.y * c.expected.height, c.expected.width,
               c.expected.height);
  }
}

TEST_F(UiLayoutTest, ScaleAndRotationApplyAboutThePivotAndReachChildren) {
  GameObject* button = Box(canvasObject, "Button", {540, 960}, {200, 100});
  auto* rt = button->GetComponent<RectTransform>();
  // Its centre rests 50 units to the right of the button's, which makes both the scale and the
  // turn visible in its position.
  GameObject* icon = Widget(button, "Icon", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 0}, {40, 40});
  const auto* iconRt = icon->GetComponent<RectTransform>();

  button->transform()->SetLocalScale({1.5f, 1.5f, 1.0f});  // a pop
  // The centre stays at (540, 960) while the size grows to 300 x 150, so the corner moves to (390,
  // 885).
  ExpectRect(rt->GetWorldRect(), 390, 885, 300, 150);
  // The offset scales as well as the size: 50 becomes 75, the centre moves to x = 615, and half of
  // 60 to its left is 585.
  ExpectRect(iconRt->GetWorldRect(), 585, 930, 60, 60);
  EXPECT_TRUE(rt->Contains({680, 960})) << "inside the popped rect, outside the resting one";

  // Back to rest, so that the rotation is checked on its own.
  button->transform()->SetLocalScale({1, 1, 1});
  button->transform()->SetLocalEulerAngles({0, 0, 90});
  // After a quarter turn the 200 x 100 button stands upright, and the world rect is the upright
  // box around it.
  ExpectRect(rt->GetWorldRect(), 490, 860, 100, 200);
  // Both points lie 90 pixels from the centre. The turned button reaches 100 upwards but just 50
  // sideways, so one is in and the other out.
  EXPECT_TRUE(rt->Contains({540, 1050}));
  EXPECT_FALSE(rt->Contains({630, 960}));
  ExpectRect(iconRt->GetWorldRect(), 520, 990, 40, 40);  // carried round to above the centre
}

TEST_F(UiLayoutTest, CachedLayoutsFollowEveryChangeAboveThem) {
  GameObject* panel = Widget(canvasObject, "Panel", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 400});
  GameObject* child = Widget(panel, "Child", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
  GameObject* leaf = Widget(child, "Leaf", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
  auto* leafRt = leaf->GetComponent<RectTransform>();
  // The panel ends at 500, the child is inset by 10 on each side and ends at 490, and the leaf
  // takes the last 10 units: 480. Reading it here also fills the cache that each change below must
  // invalidate.
  ExpectRect(leafRt->GetWorldRect(), 480, 480, 10, 10);

  auto* panelRt = panel->GetComponent<RectTransform>();
  ASSERT_NE(panelRt, nullptr);
  panelRt->sizeDelta = {600, 400};  // a plain field write counts too
  // 200 units wider moves the panel's right edge to 700, and the leaf follows from 480 to 680.
  ExpectRect(leafRt->GetWorldRect(), 680, 480, 10, 10);
  panel->transform()->SetLocalScale({0.5f, 0.5f, 1});
  // The panel's pivot is its corner at (100, 100). The leaf was (580, 380) away from it, and half
  // of that is (290, 190).
  ExpectRect(leafRt->GetWorldRect(), 390, 290, 5, 5);
  runtime.SetScreenSize(540, 960);
  // The canvas scale falls to 0.5, which halves every value, the size included.
  ExpectRect(leafRt->GetWorldRect(), 195, 145, 2.5f, 2.5f);
  child->transform()->SetParent(canvasObject->transform(), false);  // now stretched over the canvas
  // The panel's half scale no longer applies, but the canvas scale of 0.5 does. The child's inset
  // of 10 units is 5 pixels, so it ends at (535, 955), and the leaf's 10 units are 5 pixels.
  ExpectRect(leafRt->GetWorldRect(), 530, 950, 5, 5);
}

TEST_F(UiLayoutTest, SetSizeWithCurrentAnchorsKeepsTheAnchors) {
  GameObject* half = Widget(canvasObject, "Half", {0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0});
  auto* rt = half->GetComponent<RectTransform>();
  ASSERT_NE(rt, nullptr);
  // The anchors span half the canvas, 540 units, so reaching 300 takes a size delta of 300 - 540 =
  // -240. The height works the same way: 1000 - 1920 = -920.
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::HORIZONTAL, 300);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::VERTICAL, 1000);
  ExpectRect(rt->GetWorldRect(), 0, 0, 300, 1000);
  EXPECT_EQ(rt->anchorMax, glm::vec2(0.5f, 1));
  runtime.SetScreenSize(2160, 3840);  // still 300 units wide: 600 pixels
  ExpectRect(rt->GetWorldRect(), 0, 0, 600, 2000);
}

// ---- fills -------------------------------------------------------------------------------

float FanArea(const std::array<glm::vec2, 8>& p, int n) {
  float area = 0.0f;
  // A fan of triangles that share p[0]. Fewer than three points give no triangle and an area of 0.
  // Each triangle counts as positive, so either winding works, and a shape folded over itself
  // would come out too large.
  for (int i = 1; i + 1 < n; ++i) {
    const glm::vec2 a = p[i] - p[0], b = p[i + 1] - p[0];
    area += std::abs(a.x * b.y - a.y * b.x) * 0.5f;
  }
  return area;
}

// Tests the same triangles as FanArea, so the two checks agree on what the shape covers. With
// fewer than three points nothing is inside.
bool FanContains(const std::array<glm::vec2, 8>& p, int n, glm::vec2 q) {
  const auto cross = [](glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; };
  for (int i = 1; i + 1 < n; ++i) {
    // Each value says on which side of one edge q lies. Equal signs mean inside for either
    // winding, and zero counts as inside, so points on an edge belong to the shape.
    const float d1 = cross(p[i] - p[0], q - p[0]), d2 = cross(p[i + 1] - p[i], q - p[i]),
                d3 = cross(p[0] - p[i + 1], q - p[i + 1]);
    if ((d1 >= 0 && d2 >= 0 && d3 >= 0) || (d1 <= 0 && d2 <= 0 && d3 <= 0)) return true;
  }
  return false;
}

struct FillCase {
  Image::FillMethod method;
  int origin;
  bool clockwise;
  float set;       // what SetFillAmount gets
  float amount;    // what FillAmount() reads back
  float area;      // of the unit rect
  glm::vec2 in, out;  // a point shown and a point hidden
};

TEST_F(UiLayoutTest, FillAmountIsClampedAndShapesTheFilledPart) {
  using M = Image::FillMethod;
  // Points are fractions of the image's rect, from its bottom-left. RADIAL_360 with origin 0
  // starts at the bottom, so a clockwise quarter covers the lower left and a counter-clockwise one
  // the lower right; origin 2 starts at the top. (2, 2) lies outside the rect: it stands in where
  // a full fill hides nothing or an empty one shows nothing.
  const FillCase cases[] = {
      {M::HORIZONTAL, 0, true, 0.25f, 0.25f, 0.25f, {0.1f, 0.5f}, {0.9f, 0.5f}},
      {M::HORIZONTAL, 1, true, 0.25f, 0.25f, 0.25f, {0.9f, 0.5f}, {0.1f, 0.5f}},
      {M::VERTICAL, 0, true, 1.7f, 1.0f, 1.0f, {0.5f, 0.99f}, {2.0f, 2.0f}},
      {M::VERTICAL, 1, true, 0.5f, 0.5f, 0.5f, {0.5f, 0.9f}, {0.5f, 0.1f}},
      {M::RADIAL_360, 0, true, 0.25f, 0.25f, 0.25f, {0.25f, 0.25f}, {0.75f, 0.25f}},
      {M::RADIAL_360, 0, false, 0.25f, 0.25f, 0.25f, {0.75f, 0.25f}, {0.25f, 0.25f}},
      {M::RADIAL_360, 2, true, 0.125f, 0.125f, 0.125f, {0.6f, 0.9f}, {0.4f, 0.9f}},
      {M::RADIAL_360, 0, true, 0.75f, 0.75f, 0.75f, {0.25f, 0.75f}, {0.75f, 0.25f}},
      {M::RADIAL_360, 0, true, 1.0f, 1.0f, 1.0f, {0.9f, 0.3f}, {2.0f, 2.0f}},
      {M::RADIAL_90, 0, true, 0.5f, 0.5f, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
      {M::RADIAL_180, 0, true, 0.5f, 0.5f, 0.5f, {0.1f, 0.5f}, {0.9f, 0.5f}},
      {M::RADIAL_360, 0, true, -0.5f, 0.0f, 0.0f, {2.0f, 2.0f}, {0.5f, 0.5f}},
  };
  // One image serves all cases, so the loop sets every fill field each time. The 400 x 40 size
  // does not affect the unit shape.
  auto* image = Box(canvasObject, "Bar", {540, 960}, {400, 40})->AddComponent<Image>();
  image->type = Image::Type::FILLED;
  for (const FillCase& c : cases) {
    SCOPED_TRACE(std::string(EnumName(c.method)) + " origin " + std::to_string(c.origin) + " fill " +
                 std::to_string(c.set));
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->SetFillAmount(c.set);
    EXPECT_FLOAT_EQ(image->FillAmount(), c.amount);
    std::array<glm::vec2, 8> shape;
    // The return value is how many of the eight points are in use; entries past n are not part of
    // the shape.
    const int n = image->FillShape(shape);
    EXPECT_NEAR(FanArea(shape, n), c.area, 1e-4f);
    // An empty fill has no visible point, so the check for one is skipped.
    EXPECT_TRUE(c.area == 0.0f || FanContains(shape, n, c.in));
    EXPECT_FALSE(FanContains(shape, n, c.out));
  }
  // Whatever lands in the field directly (a file, a tween overshooting) reads back in range.
  image->fillAmount = 3.0f;
  EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);
  // NaN compares false with everything, so an ordinary clamp can let it through. It has to read
  // back as an empty fill.
  image->fillAmount = std::nanf("");
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.0f);
}

// ---- the draw list -----------------------------------------------------------------------

TEST_F(UiLayoutTest, CollectListsVisibleGraphicsBackToFrontWithFinalColours) {
  GameObject* overlay = GameObject::Create("Overlay");
  overlay->AddComponent<RectTransform>();
  overlay->AddComponent<Canvas>()->SetSortingOrder(5);  // made first, drawn last
  Box(overlay, "Popup", {540, 960}, {300, 300})->AddComponent<Image>()->SetSprite("Img/Popup");
  canvas->SetSortingOrder(0);

  // Covers the whole canvas, so its children's positions are also screen positions.
  GameObject* back = Box(canvasObject, "Back", {540, 960}, {1080, 1920});
  back->AddComponent<Image>()->SetSprite("Img/Back");
  GameObject* panel = Box(back, "Panel", {540, 960}, {500, 500});
  panel->AddComponent<Image>()->SetColor({1, 0, 0, 0.8f});
  panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Box(panel, "Label", {250, 250}, {200, 50})->AddComponent<Text>()->SetText("LEVEL 7");
  Box(back, "Front", {100, 100}, {50, 50})->AddComponent<Image>()->SetSprite("Img/Front");

  // From here to "Outside", each image is left out of the list for a different reason: inactive
  // object, disabled component, own alpha of 0, group alpha of 0, and lying wholly outside a mask.
  Box(back, "Inactive", {100, 100}, {50, 50})->AddComponent<Image>();
  back->transform()->Find("Inactive")->gameObject()->SetActive(false);
  Box(back, "Disabled", {100, 100}, {50, 50})->AddComponent<Image>()->SetEnabled(false);
  Box(back, "Clear", {100, 100}, {50, 50})->AddComponent<Image>()->SetAlpha(0.0f);
  GameObject* faded = Box(back, "Faded", {100, 100}, {50, 50});
  faded->AddComponent<Image>();
  faded->AddComponent<CanvasGroup>()->SetAlpha(0.0f);
  // Covers 50 to 150 on both axes. It has no graphic of its own, so it adds a clip but no item.
  GameObject* mask = Box(back, "Mask", {100, 100}, {100, 100});
  mask->AddComponent<RectMask>();
  Box(mask, "Outside", {500, 500}, {50, 50})->AddComponent<Image>();
  // Its centre is at (150, 100) on screen, on the mask's right edge. Part of it still shows, so it
  // must be listed.
  Box(mask, "Half", {100, 50}, {50, 50})->AddComponent<Image>();

  std::vector<UiDrawItem> items;
  UiWorld::Current().Collect(items);
  std::vector<std::string> order;
  for (const UiDrawItem& item : items) order.push_back(item.graphic->gameObject()->name());
  // Within a canvas a parent comes before its children and siblings keep their order; the canvas
  // with the higher sorting order follows as a whole.
  EXPECT_EQ(order, (std::vector<std::string>{"Back", "Panel", "Label", "Front", "Half", "Popup"}));
  // Stops here on a wrong count, since the checks below index the list.
  ASSERT_EQ(items.size(), 6u);

  EXPECT_EQ(items[0].image->sprite, "Img/Back");
  ExpectRect(items[0].rect, 0, 0, 1080, 1920);
  EXPECT_NEAR(items[1].color.a, 0.4f, 1e-6f) << "its own alpha times its group's";
  EXPECT_EQ(items[1].color.r, 1.0f);
  EXPECT_EQ(items[2].kind, UiWidgetKind::TEXT);
  EXPECT_EQ(items[2].text->text, "LEVEL 7");
  EXPECT_NEAR(items[2].color.a, 0.5f, 1e-6f) << "groups reach the whole subtree";
  EXPECT_TRUE(items[4].clipped);
  // The clip is the mask's own rect, not its overlap with the image.
  ExpectRect(items[4].clip, 50, 50, 100, 100);
  EXPECT_EQ(items[5].sortingOrder, 5);
  EXPECT_EQ(items[5].scale, glm::vec2(1.0f));
}

}  // namespace
}  // namespace uitest
