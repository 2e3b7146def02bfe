/*
 * Plays a coin animation in two stages. Play scatters the live coins of `money` around their
 * origin, the end of each coin's move starts its FlyToTarget, and the end of that flight hides the
 * coin and calls CoinArrived. The counters flying_ and arrived_ tie the stages together, so the
 * pending action_ runs after the last arrival. PlaceAt moves the parent object of the effect and
 * belongs before Play.
 */
#include "game/ui/EffectGetMoney.h"

#include <utility>

#include <glm/vec3.hpp>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTween.h"

LUMORA_COMPONENT(EffectGetMoney, EffectGetMoney) {
  t.Field("target", &EffectGetMoney::target);
  t.Field("money", &EffectGetMoney::money);
}

namespace {

// Null means either no transform or no RectTransform; callers use it to choose between canvas and
// world movement.
engine::RectTransform* RectOf(const engine::Transform* transform) {
  return transform ? transform->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace

glm::vec2 EffectGetMoney::AnchoredPositionAt(const engine::RectTransform& widget, glm::vec2 screenPoint) {
  const engine::UiLayout& parent = widget.ParentLayout();
  glm::vec2 local(0.0f);
  // When the point cannot be mapped onto the parent, the widget keeps its present position.
  if (!parent.frame.ToLocal(screenPoint, local)) return widget.anchoredPosition;
  // anchoredPosition is measured from the point of the anchors that lines up with the pivot.
  const glm::vec2 anchor = widget.anchorMin + (widget.anchorMax - widget.anchorMin) * widget.pivot;
  // With a parent rect from (-400, -300) sized 800 by 600, local (100, 50) gives (100, 50) for
  // centred anchors, but (500, 350) for anchors at (0, 0).
  return local - (parent.rect.min() + anchor * parent.rect.size());
}

void EffectGetMoney::PlaceAt(const engine::Transform* where) {
  if (!where) return;
  engine::RectTransform* self = RectOf(transform());
  const engine::RectTransform* from = RectOf(where);
  // Screen points need a RectTransform on both sides; otherwise the world position is copied.
  if (self && from)
    self->SetAnchoredPosition(AnchoredPositionAt(*self, from->GetWorldRect().center()));
  else
    transform()->SetPosition(where->position());
}

void EffectGetMoney::Play(std::function<void()> action) {
  action_ = std::move(action);
  arrived_ = 0;
  flying_ = 0;
  for (const engine::Ref<engine::Transform>& ref : money) {
    engine::Transform* coin = ref.Get();
    if (!coin) continue;
    ++flying_;
    engine::RectTransform* rect = RectOf(coin);
    if (rect) rect->SetAnchoredPosition(glm::vec2(0.0f));
    coin->SetLocalPosition(glm::vec3(0.0f));
    coin->SetLocalScale(glm::vec3(0.0f));
    coin->gameObject()->SetActive(true);
    const float x = static_cast<float>(engine::Random::Range(-kSpread, kSpread));
    const float y = static_cast<float>(engine::Random::Range(-kSpread, kSpread));
    engine::Tween::Scale(coin, glm::vec3(2.0f), kBurstScale);
    engine::TweenHandle out = rect ? engine::UiTween::AnchorPos(rect, {x, y}, kBurstMove)
                                   : engine::Tween::MoveLocal(coin, {x, y, 0.0f}, kBurstMove);
    // The move (0.3 s) outlasts the scaling (0.2 s), so its end marks the end of the burst.
    out.OnComplete([this, ref] { FlyToTarget(ref); });
  }
  // Without a live coin CoinArrived would never run, so the action is scheduled here after the
  // same pause.
  if (flying_ == 0) Invoke(kAfter, [this] { if (auto done = std::exchange(action_, nullptr)) done(); });
}

void EffectGetMoney::FlyToTarget(const engine::Ref<engine::Transform>& ref) {
  engine::Transform* coin = ref.Get();
  if (!coin) return;
  engine::Tween::Scale(coin, glm::vec3(1.5f), kFlyScale);
  const engine::RectTransform* to = target.Get();
  engine::RectTransform* rect = RectOf(coin);
  engine::TweenHandle fly;
  if (rect) {
    // Without a target the coin waits out the flight where it is and still counts as arrived.
    const glm::vec2 end = to ? AnchoredPositionAt(*rect, to->GetWorldRect().center()) : rect->anchoredPosition;
    fly = engine::UiTween::AnchorPos(rect, end, kFlyMove);
  } else {
    fly = engine::Tween::Move(coin, to ? to->transform()->position() : coin->position(), kFlyMove);
  }
  fly.OnComplete([this, ref] {
    if (engine::Transform* done = ref.Get()) done->gameObject()->SetActive(false);
    CoinArrived();
  });
}

void EffectGetMoney::CoinArrived() {
  // With five coins flying, the first four arrivals return here and the fifth schedules the
  // action.
  if (++arrived_ != flying_) return;
  // The exchange empties action_ before the call, so the action can start another Play without its
  // new action being wiped.
  Invoke(kAfter, [this] {
    if (auto done = std::exchange(action_, nullptr)) done();
  });
}
