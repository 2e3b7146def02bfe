// A small world for the render tests: a runtime with a portrait screen, the test content
// folder, and helpers to place cameras and renderers.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/content/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Render.h"

namespace render_test {

class RenderTestWorld : public ::testing::Test {
 protected:
  RenderTestWorld() : runtime(engine::RuntimeConfig{7, 1080, 1920}) {
    engine::Resources::SetContentRoot(LUMORA_RENDER_TEST_CONTENT);
    engine::Materials::ClearCache();
    engine::RenderTextures::ClearCache();
  }
  ~RenderTestWorld() override {
    engine::Materials::ClearCache();
    engine::RenderTextures::ClearCache();
  }

  /// A camera at `position` looking along +z (or at `target` when given).
  engine::Camera* MakeCamera(const glm::vec3& position, float fov = 60.0f, const glm::vec3* target = nullptr) {
    engine::GameObject* go = engine::GameObject::Create("Camera");
    go->transform()->SetPosition(position);
    if (target) go->transform()->LookAt(*target);
    auto* cam = go->AddComponent<engine::Camera>();
    cam->fieldOfView = fov;
    return cam;
  }

  engine::MeshRenderer* MakeBox(const std::string& name, const glm::vec3& position,
                                engine::SharedMaterial material = nullptr) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(position);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->SetSharedMaterial(std::move(material));
    return r;
  }

  engine::SharedMaterial Load(const std::string& path) {
    auto m = engine::Materials::Load(path);
    EXPECT_TRUE(m.ok()) << m.error();
    return m.ok() ? *m : nullptr;
  }

  engine::Runtime runtime;
};

}  // namespace render_test
