// ShadowShop: the soft shadow under the shop's preview model. Every physics step it slides
// sideways to stay under the model's body while the dance sways it; its height and depth
// stay where the stage put it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Transform;
}

class ShadowShop : public engine::Component {
 public:
  engine::Ref<engine::Transform> body;

  void FixedUpdate() override;
};
