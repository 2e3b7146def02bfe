/*
 * Fills the level caption and the coin count from Data and makes the header the current instance
 * each time it is enabled. The coin text is a snapshot, so code that changes the stored money has
 * to call UpdateMoney afterwards, as AddMoneyBox does.
 */
#include "game/ui/HeaderView.h"

#include <string>

#include "engine/content/Reflect.h"
#include "engine/ui/Text.h"
#include "game/core/Config.h"
#include "game/core/Data.h"
#include "game/core/LoadLevel.h"
#include "game/ui/UIManager.h"

LUMORA_COMPONENT(Lumora::UI::HeaderView, HeaderView) {
  using Lumora::UI::HeaderView;
  t.Field("lbMoney", &HeaderView::lbMoney);
  t.Field("lbLevel", &HeaderView::lbLevel);
  t.Handler("UpdateMoney", &HeaderView::UpdateMoney);
}

namespace Lumora::UI {

void HeaderView::OnEnable() {
  instance_ = this;
  if (engine::Text* level = lbLevel.Get()) {
    // Christmas mode is tested first, so "TUTORIAL" can appear only in main mode.
    if (!UIManager::MainMode)
      level->SetText("LEVEL " + std::to_string(Data::GetLevelPlayXmas()));
    else if (LoadLevel::CheckTutorialRoom() != -1)
      level->SetText("TUTORIAL");
    else
      level->SetText("LEVEL " + std::to_string(Data::GetLevel()));
  }
  UpdateMoney();
}

void HeaderView::UpdateMoney() {
  if (engine::Text* money = lbMoney.Get()) money->SetText(std::to_string(Data::GetMoney()));
}

void HeaderView::AddMoneyBox() {
  Data::SetMoney(Data::GetMoney() + CONFIG::MONEY_OF_BOX);
  UpdateMoney();
}

}  // namespace Lumora::UI
