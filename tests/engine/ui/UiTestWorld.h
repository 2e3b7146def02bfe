// A small UI world for the tests: a runtime, one canvas, widgets by rect, a pointer and a
// record of every handler call and error line.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Ui.h"

namespace uitest {

using namespace engine;

/// Handler calls, in order ("HomeScreen.ClickStartGame", "t1:on" ...).
inline std::vector<std::string> calls;

/// Screens with bindable handlers (registered in test_screens.cpp).
class HomeScreen : public Component {
 public:
  void ClickStartGame() { calls.push_back("HomeScreen.ClickStartGame"); }
  void ClickShop() { calls.push_back("HomeScreen.ClickShop"); }
};

/// Records which toggle changed to what, read from the sender.
class ToggleRecorder : public Component {
 public:
  void OnToggle() {
    auto* t = dynamic_cast<Toggle*>(Selectable::Sender());
    calls.push_back(t ? t->name() + (t->isOn ? ":on" : ":off") : "no sender");
  }
};

/// A bound touch handler: reads the pointer from the surface.
class ListenInput : public Component {
 public:
  void OnPointerDown() { calls.push_back("bound down " + Where()); }
  void OnPointerUp() { calls.push_back("bound up " + Where()); }

 private:
  static std::string Where() {
    const glm::vec2 p = TouchSurface::Current().position;
    return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
  }
};

class UiTestWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    calls.clear();
    logToken_ = Log::AddListener([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::ERROR) errors.emplace_back(line);
    });
    Log::SetConsoleLevel(LogLevel::ERROR);
    canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvas = canvasObject->AddComponent<Canvas>();
  }
  void TearDown() override { Log::RemoveListener(logToken_); }

  /// A child widget: anchors, pivot, anchored position and size delta in reference units.
  GameObject* Widget(GameObject* parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                     glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return go;
  }
  /// A fixed-size widget whose centre is `centre` reference units from its parent's bottom-left.
  GameObject* Box(GameObject* parent, const std::string& name, glm::vec2 centre, glm::vec2 size) {
    return Widget(parent, name, {0, 0}, {0, 0}, {0.5f, 0.5f}, centre, size);
  }
  /// A box with an image and a button bound to `handler` on `target`.
  Button* AddButton(GameObject* parent, const std::string& name, glm::vec2 centre, glm::vec2 size,
                    GameObject* target, const std::string& handler) {
    GameObject* go = Box(parent, name, centre, size);
    go->AddComponent<Image>();
    auto* b = go->AddComponent<Button>();
    b->onClick.push_back({target, handler});
    return b;
  }

  void Send(PointerEvent::Type type, glm::vec2 screen) {
    runtime.input().Queue({type, screen});
    runtime.Frame(1.0 / 60.0);
  }
  void Down(glm::vec2 p) { Send(PointerEvent::Type::DOWN, p); }
  void Move(glm::vec2 p) { Send(PointerEvent::Type::MOVE, p); }
  void Up(glm::vec2 p) { Send(PointerEvent::Type::UP, p); }
  void Tap(glm::vec2 p) {
    Down(p);
    Up(p);
  }

  Runtime runtime;
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  std::vector<std::string> errors;

 private:
  int logToken_ = 0;
};

}  // namespace uitest
