// SelectLevelScreen: the Christmas level select. Built so far: opening and closing it; the
// level cells, stars and the native ad come with the Christmas work and warn once until then.
#pragma once

#include "engine/routine/Behaviour.h"

class SelectLevelScreen : public engine::Behaviour {
 public:
  /// The list's scroll position (1 = top), kept across scene reloads.
  static inline float verticalPos = 1.0f;

  void Show();
  void ClickBtnBack();
  void OnSelectLevel();
};
