// The home screen's progress through the current block of ten levels: the dots and the icon.
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "game/ui/HomeScreen.h"
#include "tests/game/flow/FlowWorld.h"

namespace {

using Lumora::UI::HomeScreen;

class HomeScreenTest : public flowtest::FlowWorld {
 protected:
  HomeScreen* StartHome(int32_t level) {
    Preset({{"LRX_LEVEL", level}, {"LRX_PLAY_LEVEL", std::min(level, 50)}, {"TUT_ROOM_1", 1}, {"TUT_ROOM_2", 1},
            {"TUT_ROOM_3", 1}});
    StartGame("GamePlay");
    Frames(2);
    return engine::FindObjectOfType<HomeScreen>(true);
  }
};

TEST_F(HomeScreenTest, DotsAndIconFollowTheBlockOfTenLevels) {
  struct Case {
    int32_t level, current, iconFromEnd;
  };
  // Level 10 is the last dot of the first block, yet its icon (chosen by level / 10) is
  // already level 11's.
  for (const Case& c : std::vector<Case>{{1, 0, 0}, {4, 3, 0}, {10, 9, 1}, {11, 0, 1}, {25, 4, 2}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    HomeScreen* home = StartHome(c.level);
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(home->imgProgress.size(), 10u);
    for (int i = 0; i < 10; ++i) {
      const engine::Image* dot = home->imgProgress[static_cast<size_t>(i)].Get();
      const glm::vec4 want = i < c.current ? home->colorPass : i == c.current ? home->colorSelect : glm::vec4(1.0f);
      EXPECT_EQ(dot->color, want) << "dot " << i;
      EXPECT_FLOAT_EQ(dot->transform()->localScale().y, i == c.current ? 1.1f : 1.0f) << "dot " << i;
    }
    const size_t n = home->sprIcons.size();
    ASSERT_GE(n, 3u);
    EXPECT_EQ(home->imgIcon.Get()->sprite, home->sprIcons[n - 1 - static_cast<size_t>(c.iconFromEnd) % n]);
  }
}

}  // namespace
