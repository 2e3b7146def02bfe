// engine/ui: the UI widget tree, its layout, its pointer routing and the draw list.
// Headless: nothing here draws; the platform renderer reads UiWorld::Collect() each frame.
//
//   GameObject* root = GameObject::Create("Canvas");
//   root->AddComponent<RectTransform>();
//   root->AddComponent<Canvas>();                          // 1080 x 1920 reference units
//   GameObject* play = GameObject::Create("BtnPlay");
//   play->transform()->SetParent(root->transform());
//   auto* rt = play->AddComponent<RectTransform>();
//   rt->SetAnchors({0.5f, 0}, {0.5f, 0});                // bottom centre
//   rt->SetPivot({0.5f, 0});
//   rt->SetAnchoredPosition({0, 200});
//   rt->SetSizeDelta({600, 180});
//   play->AddComponent<Image>()->SetSprite("Img/BtnPlay");
//   play->AddComponent<Button>()->onClick.push_back({home, "HomeScreen.ClickStartGame"});
//
// Pointer events queued on engine::Input reach the widgets at the start of the next frame
// (EventSystem.h has the rules); a pointer no widget takes goes to a TouchSurface. Scripts
// press widgets by handler name through UiAutomation.h. Every component, field and enum is
// registered, so scenes and prefabs build the same trees from JSON.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HandlerBinding.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/TouchSurface.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/UiWorld.h"
