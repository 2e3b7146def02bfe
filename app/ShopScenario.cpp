/*
 * Adds two read-only dump fields, one for the shop and one for the skin unlock screen, each found
 * afresh at every dump and null while its screen is absent or hidden.
 */
#include "app/ShopScenario.h"

#include <nlohmann/json.hpp>

#include "app/ScenarioRunner.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/content/Reflect.h"
#include "engine/ui/Button.h"
#include "game/ui/ItemShopView.h"
#include "game/ui/ShopScreen.h"
#include "game/ui/UnlockAvaScreen.h"

namespace app {
namespace {

using json = nlohmann::json;

// A missing button counts as hidden, and so does one whose parent is inactive.
bool Shown(const engine::Ref<engine::Button>& button) {
  const engine::Button* b = button.Get();
  return b && b->gameObject()->activeInHierarchy();
}

// The open shop: its tab, its cells in display order, the random-draw buttons and the frame.
json ShopDump() {
  // A closed shop and no shop at all both dump as null, so a script cannot tell them apart by this
  // field.
  const auto* shop = engine::FindObjectOfType<Lumora::UI::ShopScreen>(true);
  if (!shop || !shop->gameObject()->activeInHierarchy()) return nullptr;
  json cells = json::array();
  for (const Lumora::UI::ItemShopView* cell : shop->ActiveItems())
    cells.push_back({{"skinId", cell->GetSkinId()}, {"owned", cell->IsOwner()}, {"locked", cell->IsLocked()}});
  // Only ids above 0 count as a framed skin: 7 is dumped as 7, while 0 or -1 becomes null.
  const int32_t frame = shop->FrameSkinId();
  // One visible draw button is enough to make "buttons" true.
  return {{"tab", engine::EnumName(shop->currentTab)},
          {"cells", cells},
          {"buttons", Shown(shop->btnUnlockByMoney) || Shown(shop->btnUnlockByAds)},
          {"drawing", shop->IsDrawing()},
          {"frame", frame > 0 ? json(frame) : json(nullptr)}};
}

json UnlockAvaDump() {
  const auto* unlock = engine::FindObjectOfType<Lumora::UI::UnlockAvaScreen>(true);
  if (!unlock || !unlock->gameObject()->activeInHierarchy()) return nullptr;
  return {{"skinId", unlock->skinId}, {"gift", unlock->IsGift()}};
}

}  // namespace

void AddShopScenario(ScenarioRunner& runner) {
  runner.AddDumpField("shop", [] { return ShopDump(); });
  runner.AddDumpField("unlock_ava", [] { return UnlockAvaDump(); });
}

}  // namespace app
