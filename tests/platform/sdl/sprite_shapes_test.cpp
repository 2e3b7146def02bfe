// Sprites from PNGs and from descriptions: what they look like, and how a bad one is reported.
#include <glm/vec4.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/content/Resources.h"
#include "platform/sdl/SpriteShapes.h"
#include "platform/sdl/Textures.h"

namespace {

using ::testing::HasSubstr;
using Json = nlohmann::json;

// Reads one RGBA pixel; x and y must lie inside the bitmap. Row 0 is the bottom one, so in a 64
// wide bitmap (32, 60) starts at byte (60 * 64 + 32) * 4 = 15488.
glm::ivec4 At(const platform::Bitmap& b, int x, int y) {
  const uint8_t* p = &b.rgba[(static_cast<size_t>(y) * static_cast<size_t>(b.width) + static_cast<size_t>(x)) * 4];
  return {p[0], p[1], p[2], p[3]};
}

TEST(SpriteShapesTest, ARoundedButtonHasClearCornersAFaceAndADarkerLip) {
  auto b = platform::RasterizeSprite(
      Json{{"shape", "roundedRect"}, {"size", {64, 80}}, {"radius", 24}, {"lip", 10}, {"lipColor", {0.2, 0.2, 0.2, 1}}},
      "Button.json");
  ASSERT_TRUE(b) << b.error();
  ASSERT_EQ(b->width, 64);
  ASSERT_EQ(b->height, 80);
  // Column 0 at the lowest and the highest row: the radius of 24 cuts away both left corners.
  EXPECT_EQ(At(*b, 0, 0).a, 0) << "a rounded corner is transparent";
  EXPECT_EQ(At(*b, 0, 79).a, 0);
  const glm::ivec4 face = At(*b, 32, 60), lip = At(*b, 32, 3);  // rows run bottom-up
  // The description names no face colour, and the face comes out opaque white.
  EXPECT_EQ(face, glm::ivec4(255, 255, 255, 255));
  EXPECT_EQ(lip.a, 255);
  // The lip colour 0.2 is about 51 of 255, well under the limit.
  EXPECT_LT(lip.r, 140) << "the lip under the face is darker";
}

TEST(SpriteShapesTest, ARingIsHollowAndAFeatheredShapeFadesOut) {
  auto ring = platform::RasterizeSprite(Json{{"shape", "ring"}, {"size", {100, 100}}, {"thickness", 10}}, "Ring.json");
  ASSERT_TRUE(ring) << ring.error();
  // The ring's outer radius is 50 and its band 10 thick, so it covers distances 40 to 50 from the
  // centre. The centre is empty, and (50, 95) lies 45 away, in the middle of the band.
  EXPECT_EQ(At(*ring, 50, 50).a, 0);
  EXPECT_EQ(At(*ring, 50, 95).a, 255);

  auto soft = platform::RasterizeSprite(
      Json{{"shape", "roundedRect"}, {"size", {100, 100}}, {"radius", 30}, {"feather", 30}}, "Shadow.json");
  ASSERT_TRUE(soft) << soft.error();
  // Three samples going up from the bottom edge. Only their order is checked, plus full opacity at
  // the centre, so the exact fade curve stays free to change.
  const int edge = At(*soft, 50, 2).a, inner = At(*soft, 50, 20).a, centre = At(*soft, 50, 50).a;
  EXPECT_LT(edge, inner);
  EXPECT_LT(inner, centre);
  EXPECT_EQ(centre, 255);
}

TEST(SpriteImagesTest, APngLoadsBottomRowFirstWithItsEdgesBledAndAMissingOneNamesItsPath) {
  engine::Resources::SetContentRoot(LUMORA_CONTENT_DIR);
  auto star = platform::Textures::LoadBitmap("Showcase/Img/Star");
  ASSERT_TRUE(star) << star.error();
  // The row numbers below are flipped with this 96: row 10 of the file is row 96 - 1 - 10 = 85
  // here.
  ASSERT_EQ(star->width, 96);
  // The star's top point is near the top of the file, which is the last row here.
  EXPECT_GT(At(*star, 48, 96 - 1 - 10).a, 200);
  EXPECT_EQ(At(*star, 48, 96 - 1 - 90).a, 0) << "between its feet, at the bottom";
  // A clear pixel beside the outline takes the outline's colour, not black.
  const glm::ivec4 beside = At(*star, 48, 96 - 1 - 4);
  // Fully clear yet coloured: texture filtering blends neighbouring pixels, and a black one here
  // would draw a dark fringe around the star.
  EXPECT_EQ(beside.a, 0);
  EXPECT_GT(beside.r, 150);

  auto missing = platform::Textures::LoadBitmap("Showcase/Img/NoSuchSprite");
  ASSERT_FALSE(missing);
  EXPECT_THAT(missing.error(), HasSubstr("Showcase/Img/NoSuchSprite"));
}

TEST(SpriteShapesTest, ABadDescriptionNamesTheFileAndTheField) {
  // Each entry is a bad description with a word its error must contain. Some also leave out the
  // size, and the error must still name the field listed.
  const struct {
    Json description;
    const char* mentions;
  } cases[] = {
      {Json{{"size", {8, 8}}}, "shape"},
      {Json{{"shape", "star"}}, "shape"},
      {Json{{"shape", "circle"}, {"size", {0, 8}}}, "size"},
      {Json{{"shape", "circle"}, {"radius", -1}}, "radius"},
      {Json{{"shape", "circle"}, {"color", "red"}}, "color"},
      {Json{{"shape", "circle"}, {"colour", {1, 1, 1}}}, "unknown field"},
      {Json::array(), "expected an object"},
  };
  for (const auto& c : cases) {
    auto b = platform::RasterizeSprite(c.description, "content/Img/Bad.json");
    // The error may be read only after a failure, so an accepted description ends the test here
    // and is printed.
    ASSERT_FALSE(b) << c.description.dump();
    EXPECT_THAT(b.error(), HasSubstr("content/Img/Bad.json"));
    EXPECT_THAT(b.error(), HasSubstr(c.mentions)) << b.error();
  }
}

}  // namespace
