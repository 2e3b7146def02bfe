// Laying labels out with the UI font: wrapping, alignment, line breaks and best fit.
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "platform/sdl/Font.h"
#include "platform/sdl/TextLayout.h"

namespace {

using engine::TextAnchor;
using platform::GlyphQuad;
using platform::TextLayoutRequest;

// The font is loaded once and shared by the suite, while each test has its own `quads`, which
// LayoutText fills.
class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    auto loaded = platform::Font::Load(platform::FindDefaultFontFile());
    if (loaded) font_ = std::move(*loaded);
    else error_ = loaded.error();
  }
  static void TearDownTestSuite() { font_.reset(); }
  void SetUp() override {
    if (!font_) GTEST_SKIP() << error_;
  }

  struct Ink {
    // Starts inside out, so the first quad sets both corners. With no quads it stays that way.
    glm::vec2 min{1e9f}, max{-1e9f};
  };
  static Ink InkOf(const std::vector<GlyphQuad>& quads) {
    Ink ink;
    for (const GlyphQuad& q : quads) {
      ink.min = glm::min(ink.min, q.min);
      ink.max = glm::max(ink.max, q.max);
    }
    return ink;
  }

  static inline std::unique_ptr<platform::Font> font_;
  static inline std::string error_;
  std::vector<GlyphQuad> quads;
};

TEST_F(TextLayoutTest, ALongLabelWrapsAtSpacesInsideItsBox) {
  TextLayoutRequest req;
  req.text = "Hold to aim, release to swing!";
  req.fontSize = 40;
  req.box = {300, 400};
  const auto laid = platform::LayoutText(*font_, req, quads);
  // A lower bound, because where the lines break depends on the font that was found.
  EXPECT_GE(laid.lines, 2);
  EXPECT_LE(laid.extent.x, 300.0f);
  // The text has 30 characters, 5 of them spaces.
  EXPECT_EQ(quads.size(), 25u) << "one quad per visible character, none for blanks";

  // Both letters fit easily on one line of this box, so the second line can come only from the
  // newline.
  req.text = "A\nB";
  EXPECT_EQ(platform::LayoutText(*font_, req, quads).lines, 2) << "a newline always breaks";
}

TEST_F(TextLayoutTest, AlignmentPlacesTheLinesInTheBox) {
  const glm::vec2 box(600, 300);
  // Lays out the same single line for a given anchor and returns the box around its quads.
  auto ink = [&](TextAnchor anchor) {
    TextLayoutRequest req;
    req.text = "LEVEL 7";
    req.fontSize = 80;
    req.box = box;
    req.alignment = anchor;
    platform::LayoutText(*font_, req, quads);
    return InkOf(quads);
  };
  // Glyph quads carry a margin of distance field around the letters.
  const float margin = platform::Font::kPadding * 80.0f / platform::Font::kBaseSize + 2.0f;

  const Ink centred = ink(TextAnchor::MIDDLE_CENTER);
  EXPECT_NEAR((centred.min.x + centred.max.x) * 0.5f, box.x * 0.5f, 6.0f);
  EXPECT_NEAR((centred.min.y + centred.max.y) * 0.5f, box.y * 0.5f, 12.0f);

  const Ink upperLeft = ink(TextAnchor::UPPER_LEFT);
  EXPECT_NEAR(upperLeft.min.x, 0.0f, margin);
  // y grows upwards, so the top of the box is y = 300 and an 80 unit line hangs down to about 220.
  EXPECT_LE(upperLeft.max.y, box.y + margin);
  EXPECT_GT(upperLeft.min.y, box.y - 80.0f - margin) << "one line, at the top";

  const Ink lowerRight = ink(TextAnchor::LOWER_RIGHT);
  EXPECT_NEAR(lowerRight.max.x, box.x, margin);
  // The ink must begin less than 32 units above the bottom of the box.
  EXPECT_LT(lowerRight.min.y, 80.0f * 0.4f);
}

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
  TextLayoutRequest req;
  // A single word without spaces offers no place to wrap, so the box's width of 300 limits the
  // size.
  req.text = "CONGRATULATIONS";
  req.box = {300, 100};
  req.bestFit = true;
  req.minSize = 10;
  req.maxSize = 120;
  const auto fitted = platform::LayoutText(*font_, req, quads);
  EXPECT_LT(fitted.fontSize, 120.0f);
  // Half a unit of slack for rounding.
  EXPECT_LE(fitted.extent.x, 300.5f);
  // Lays the word out again at a fixed size one larger, with wrapping off so the extent is the
  // full width. Passing 300 shows that best fit did not stop too early.
  req.fontSize = fitted.fontSize + 1.0f;
  req.bestFit = false;
  req.wrap = false;
  EXPECT_GT(platform::LayoutText(*font_, req, quads).extent.x, 300.0f) << "one size up no longer fits";

  req.text = "OK";
  req.bestFit = true;
  // Two letters leave width to spare, so the height of 100 decides before the maximum of 120 does.
  EXPECT_EQ(platform::LayoutText(*font_, req, quads).fontSize, 100.0f) << "capped by the box height";
}

}  // namespace
