// HeaderView: the bar above the home and game screens — the level caption and the coin count.
//
//   if (auto* header = HeaderView::Instance()) header->UpdateMoney();   // after paying coins
//   HeaderView::Instance()->AddMoneyBox();                              // a crate coin arrived
#pragma once

#include "engine/core/Ref.h"
#include "engine/routine/Behaviour.h"

namespace engine {
class Text;
}

namespace Lumora::UI {

class HeaderView : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> lbMoney;
  engine::Ref<engine::Text> lbLevel;

  /// The header that was enabled last; none once it is destroyed.
  static HeaderView* Instance() { return instance_.Get(); }

  void OnEnable() override;

  /// Shows the stored coin count.
  void UpdateMoney();
  /// Pays one crate coin (MONEY_OF_BOX) and shows the new count.
  void AddMoneyBox();

 private:
  static inline engine::Ref<HeaderView> instance_;
};

}  // namespace Lumora::UI
