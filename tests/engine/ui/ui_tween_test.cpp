#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiTween.h"

namespace {

TEST(UiTweenTest, FillAndFadeRunFromTheCurrentValueAndEndSilentlyWithTheWidget) {
  engine::Runtime runtime;
  engine::GameObject* go = engine::GameObject::Create("Bar");
  go->AddComponent<engine::RectTransform>();
  auto* image = go->AddComponent<engine::Image>();
  auto* group = go->AddComponent<engine::CanvasGroup>();
  image->type = engine::Image::Type::FILLED;
  image->SetFillAmount(0.2f);

  engine::UiTween::Fill(image, 1.0f, 0.5f).Ease(engine::Ease::LINEAR);
  // The iris and the ad overlay fade while the game is frozen: unscaled time.
  engine::Time::SetTimeScale(0.0f);
  engine::UiTween::Fade(group, 0.0f, 0.5f).Ease(engine::Ease::LINEAR).Unscaled();
  runtime.RunFor(0.25);
  EXPECT_NEAR(image->FillAmount(), 0.2f, 1e-4f) << "scaled tween waits while time is frozen";
  EXPECT_NEAR(group->alpha, 0.5f, 0.04f);

  engine::Time::SetTimeScale(1.0f);
  runtime.RunFor(0.5);
  EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(group->alpha, 0.0f);

  engine::UiTween::Fill(image, 0.0f, 1.0f);
  engine::Destroy(go);
  runtime.RunFor(1.0);  // nothing to write to any more: no crash, no callback
  SUCCEED();
}

}  // namespace
