// ListenInput: the game's one full-screen touch catcher. Put it on the object of an
// engine::TouchSurface (it listens as an IPointerListener) or bind the surface's events to
// "ListenInput.OnPointerDown" / "ListenInput.OnPointerUp"; code adds its handlers here.
//
//   ListenInput::Instance()->actionInputDown.push_back([this] { OnInputDown(); });
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/TouchSurface.h"
#include "game/core/Singleton.h"

namespace Lumora {

class ListenInput : public Singleton<ListenInput>, public engine::IPointerListener {
 public:
  std::vector<std::function<void()>> actionInputDown;
  std::vector<std::function<void()>> actionInputUp;

  void OnPointerDown();
  void OnPointerUp();

  void OnPointerDown(const engine::PointerData&) override { OnPointerDown(); }
  void OnPointerUp(const engine::PointerData&) override { OnPointerUp(); }
};

}  // namespace Lumora
