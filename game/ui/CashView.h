// CashView: the coin a broken crate drops; it pops up, flies to the hero in 0.5 s (following
// him as he moves), goes back to its pool with a sparkle and pays one crate coin.
//
//   Transform* coin = ControlPool::Instance()->CreatePoolByType(crate, POOL_TYPE::CASH);
//   coin->GetComponent<CashView>()->Init(hero->transform());
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"

namespace engine {
class Transform;
}

class CashView : public engine::Behaviour {
 public:
  /// Seconds: the pop-up before the flight.
  static constexpr float kPopUp = 0.4f;
  /// Flight progress per second of scaled time (a 0.5 s flight).
  static constexpr float kFlightSpeed = 2.0f;

  /// The hero while flying; none while not flying.
  engine::Ref<engine::Transform> player;
  /// Flight progress, 0..1.
  float time = 0.0f;
  /// Where the flight starts.
  glm::vec3 startPos{0.0f};

  /// Called right after the coin was taken from its pool and placed at the crate.
  void Init(engine::Transform* hero);
  void Update() override;

 private:
  void Arrive();
};
