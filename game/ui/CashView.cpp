/*
 * Flies a pooled coin to the hero: Init starts the pop-up, its completion sets `player`, and that
 * starts the flight in Update, which ends in Arrive. Since the coin is reused, Init resets
 * everything the previous flight left behind.
 */
#include "game/ui/CashView.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/content/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"
#include "game/services/pools/ControlPool.h"
#include "game/ui/HeaderView.h"

LUMORA_COMPONENT(CashView, CashView) {}

void CashView::Init(engine::Transform* hero) {
  startPos = transform()->position();
  time = 0.0f;
  player = nullptr;
  gameObject()->SetActive(true);
  transform()->SetLocalScale(glm::vec3(0.0f));
  // Held as a Ref because the hero may disappear during the pop-up.
  const engine::Ref<engine::Transform> target = hero;
  engine::Tween::Scale(transform(), glm::vec3(1.0f), kPopUp)
      .Ease(engine::Ease::LINEAR)
      .OnComplete([this, target] { player = target; });
}

void CashView::Update() {
  engine::Transform* hero = player.Get();
  if (!hero) return;
  time += kFlightSpeed * engine::Time::DeltaTime();
  // Blends from the fixed start to the hero's current position, so the coin meets him even if he
  // moves. The clamp stops a long frame from overshooting: progress 0.9 plus 0.2 counts as 1.
  transform()->SetPosition(startPos + (hero->position() - startPos) * std::clamp(time, 0.0f, 1.0f));
  if (time >= 1.0f) Arrive();
}

void CashView::Arrive() {
  player = nullptr;
  // Read before Remove, which gives the coin away; the sparkle needs this spot.
  const glm::vec3 at = transform()->position();
  Lumora::ControlPool* pools = Lumora::ControlPool::Instance();
  if (pools) pools->Remove(transform());
  engine::GameObject* sparkleObject =
      pools ? pools->CreatePoolByType(static_cast<engine::GameObject*>(nullptr), Lumora::POOL_TYPE::FX_GET_MONEY)
            : nullptr;
  if (engine::Transform* fx = sparkleObject ? sparkleObject->transform() : nullptr) {
    fx->SetParent(nullptr);
    fx->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    fx->SetLocalScale(glm::vec3(1.0f));
    fx->SetPosition(at);
    if (fx->childCount() > 0)
      if (auto* sparkle = fx->GetChild(0)->gameObject()->GetComponent<engine::ParticleSystem>()) sparkle->Play();
  }
  if (Lumora::UI::HeaderView* header = Lumora::UI::HeaderView::Instance()) header->AddMoneyBox();
}
