// NotifyView: the one-second notice banner ("No Ads Available!", "Not enough money"). A new
// notice within that second replaces the text and restarts the second.
//
//   UIManager::Instance()->ShowNotify("No Ads Available!");
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"
#include "engine/routine/Routine.h"
#include "game/core/INotifyView.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace Lumora::View {

class NotifyView : public engine::Behaviour, public INotifyView {
 public:
  /// Seconds of real time a notice stays.
  static constexpr float kShowSeconds = 1.0f;

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Text> text;

  void Show(const std::string& description) override;

 private:
  engine::RoutineHandle hide_;
};

}  // namespace Lumora::View
