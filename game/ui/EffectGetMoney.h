// EffectGetMoney: the burst of coin images on the result screen that flies to the header's
// coin icon; `action` runs once, 0.3 s after the last coin arrived.
//
//   effect->PlaceAt(button->transform());     // the burst starts on the pressed button
//   effect->Play([] { Pay(); });
//
// On a canvas the coins move by their anchored positions (UI widgets are placed by those
// alone); coins outside a canvas move their transforms.
#pragma once

#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"

namespace engine {
class RectTransform;
class Transform;
}  // namespace engine

class EffectGetMoney : public engine::Behaviour {
 public:
  /// Seconds: the burst outwards, the flight to the target, the pause before `action`.
  static constexpr float kBurstScale = 0.2f;
  static constexpr float kBurstMove = 0.3f;
  static constexpr float kFlyScale = 0.4f;
  static constexpr float kFlyMove = 0.5f;
  static constexpr float kAfter = 0.3f;
  /// Half the side of the square (canvas units) the coins burst into.
  static constexpr int kSpread = 250;

  /// Where the coins fly (the header's coin icon).
  engine::Ref<engine::RectTransform> target;
  /// The coin images of the burst.
  std::vector<engine::Ref<engine::Transform>> money;

  /// Moves the burst's centre onto `where` (a widget's pivot, or a world position).
  void PlaceAt(const engine::Transform* where);
  /// Plays the burst; `action` runs once when it is over (at once when there are no coins).
  void Play(std::function<void()> action);

  /// The anchored position that puts `widget`'s pivot on the screen point (pixels).
  static glm::vec2 AnchoredPositionAt(const engine::RectTransform& widget, glm::vec2 screenPoint);

 private:
  void FlyToTarget(const engine::Ref<engine::Transform>& coin);
  void CoinArrived();

  int arrived_ = 0;
  int flying_ = 0;
  std::function<void()> action_;
};
