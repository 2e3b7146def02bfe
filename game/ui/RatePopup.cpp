/*
 * Turns a star press into a rating: the handler finds the pressed button's index, and the overload
 * with a number lights the stars, disables the matching buttons and schedules the close.
 */
#include "game/ui/RatePopup.h"

#include <algorithm>
#include <string>

#include "engine/content/Reflect.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/ui/SdkCalls.h"
#include "game/ui/UIManager.h"

LUMORA_COMPONENT(Lumora::Popup::RatePopup, RatePopup) {
  using Lumora::Popup::RatePopup;
  t.Field("stars", &RatePopup::stars);
  t.Field("btns", &RatePopup::btns);
  t.Handler("Show", &RatePopup::Show);
  t.Handler("ClickRate", static_cast<void (RatePopup::*)()>(&RatePopup::ClickRate));
  t.Handler("Hide", &RatePopup::Hide);
}

namespace Lumora::Popup {

void RatePopup::Show() {
  gameObject()->SetActive(true);
  UI::SdkCalls::ShowMrec(false);
}

void RatePopup::ClickRate() {
  const engine::Selectable* sender = engine::Selectable::Sender();
  for (size_t i = 0; i < btns.size(); ++i)
    if (sender && btns[i].Get() == sender) return ClickRate(static_cast<int>(i) + 1);
  engine::Log::Warning("RatePopup.ClickRate: called by a control that is not one of its star buttons");
}

void RatePopup::ClickRate(int star) {
  if (star > 0) {
    // The longer list sets the limit and the loop checks each list again, so their sizes may
    // differ. With two stars and five buttons, a rating of 3 lights two stars and disables three
    // buttons.
    const size_t lit = std::min(static_cast<size_t>(star), std::max(stars.size(), btns.size()));
    for (size_t i = 0; i < lit; ++i) {
      if (i < stars.size())
        if (engine::GameObject* s = stars[i].Get()) s->SetActive(true);
      if (i < btns.size())
        if (engine::Button* b = btns[i].Get()) b->SetInteractable(false);
    }
  }
  // Opening a link is the platform's; until it offers one the request is logged.
  if (star == 5) engine::Log::Line("open url: " + std::string(kStoreLink));
  Invoke(kCloseDelay, [this] {
    Hide();
    UI::UIManager::Instance()->OffRatePopup();
  });
}

void RatePopup::Hide() { gameObject()->SetActive(false); }

}  // namespace Lumora::Popup
