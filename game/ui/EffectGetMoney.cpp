#include "game/ui/EffectGetMoney.h"

#include <utility>

#include <glm/vec3.hpp>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

LUMORA_COMPONENT(EffectGetMoney, EffectGetMoney) {
  t.Field("target", &EffectGetMoney::target);
  t.Field("money", &EffectGetMoney::money);
}

void EffectGetMoney::Play(std::function<void()> action) {
  action_ = std::move(action);
  arrived_ = 0;
  flying_ = 0;
  for (const engine::Ref<engine::Transform>& ref : money) {
    engine::Transform* coin = ref.Get();
    if (!coin) continue;
    ++flying_;
    coin->SetLocalPosition(glm::vec3(0.0f));
    coin->SetLocalScale(glm::vec3(0.0f));
    coin->gameObject()->SetActive(true);
    const float x = static_cast<float>(engine::Random::Range(-kSpread, kSpread));
    const float y = static_cast<float>(engine::Random::Range(-kSpread, kSpread));
    engine::Tween::Scale(coin, glm::vec3(2.0f), kBurstScale);
    engine::Tween::MoveLocal(coin, {x, y, 0.0f}, kBurstMove).OnComplete([this, ref] {
      engine::Transform* flying = ref.Get();
      if (!flying) return;
      const engine::RectTransform* to = target.Get();
      const glm::vec3 end = to ? to->transform()->position() : flying->position();
      engine::Tween::Scale(flying, glm::vec3(1.5f), kFlyScale);
      engine::Tween::Move(flying, end, kFlyMove).OnComplete([this, ref] {
        if (engine::Transform* done = ref.Get()) done->gameObject()->SetActive(false);
        CoinArrived();
      });
    });
  }
  if (flying_ == 0) Invoke(kAfter, [this] { if (auto done = std::exchange(action_, nullptr)) done(); });
}

void EffectGetMoney::CoinArrived() {
  if (++arrived_ != flying_) return;
  Invoke(kAfter, [this] {
    if (auto done = std::exchange(action_, nullptr)) done();
  });
}
