// RatePopup: "rate us" after a win, offered once per install. Five star buttons; a rating
// lights its stars, five stars open the game's store page, and 0.3 s later the popup closes
// and the screen flow returns to the screen it covered.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"

namespace engine {
class Button;
}

namespace Lumora::Popup {

class RatePopup : public engine::Behaviour {
 public:
  /// The store page opened by a five-star rating (the app's store package is a build setting).
  static constexpr std::string_view kStoreLink = "market://details?id=com.lumora.game";
  /// Seconds of scaled time between a rating and the popup closing.
  static constexpr float kCloseDelay = 0.3f;

  /// The lit stars, in order; the star buttons, in order (button i rates i + 1 stars).
  std::vector<engine::Ref<engine::GameObject>> stars;
  std::vector<engine::Ref<engine::Button>> btns;

  void Show();
  /// A star button's handler: the rating is the pressed button's place in `btns` plus one.
  void ClickRate();
  void ClickRate(int star);
  void Hide();
};

}  // namespace Lumora::Popup
