// NotBuiltYet: what a screen operation that is not built yet does — one warning per operation
// for the whole run ("ShopScreen.ClickSelect: not built yet; it does nothing"), and nothing else.
#pragma once

#include <string_view>

namespace Lumora::UI {

/// `operation` is "Class.Method".
void NotBuiltYet(std::string_view operation);

}  // namespace Lumora::UI
