// SCREEN_CODE: the screen the player is on, kept by the screen-flow controller (UIManager).
// The ad layer shows the MREC only while it is LOSE or WIN.
#pragma once

namespace Lumora::UI {

enum class SCREEN_CODE { HOME = 0, GAME = 1, LOSE = 2, WIN = 3, UNLOCK_AVA = 4, SHOP = 5, RATE = 6, FIND = 7 };

}  // namespace Lumora::UI
