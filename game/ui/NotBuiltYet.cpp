/*
 * Keeps the names already reported in a function-local set, so a repeated call returns without
 * logging.
 */
#include "game/ui/NotBuiltYet.h"

#include <set>
#include <string>

#include "engine/core/Log.h"

namespace Lumora::UI {

void NotBuiltYet(std::string_view operation) {
  static std::set<std::string, std::less<>> warned;
  if (warned.contains(operation)) return;
  warned.emplace(operation);
  engine::Log::Warning(std::string(operation) + ": not built yet; it does nothing");
}

}  // namespace Lumora::UI
