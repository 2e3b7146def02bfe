#include "engine/ui/UiBehaviour.h"

#include <typeinfo>
#include <unordered_map>

namespace engine {

UiBehaviour* AsUiBehaviour(Component* component) {
  // Keyed by the type_info's address: one entry per concrete class (a class seen under two
  // addresses only gets two entries). Main thread only, like the rest of the scene.
  static std::unordered_map<const std::type_info*, bool> isUi;
  const std::type_info* type = &typeid(*component);
  auto it = isUi.find(type);
  if (it == isUi.end()) it = isUi.emplace(type, dynamic_cast<UiBehaviour*>(component) != nullptr).first;
  return it->second ? static_cast<UiBehaviour*>(component) : nullptr;
}

std::string UiPath(const GameObject* object) {
  if (!object) return "(none)";
  std::string path = object->name();
  for (const GameObject* go = object->ParentObject(); go; go = go->ParentObject()) path = go->name() + "/" + path;
  return path;
}

}  // namespace engine
