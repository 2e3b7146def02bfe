// lumora_skinicons: renders every skin's shop art from its model, through the game's own
// off-screen renderer, so a new skin gets its pictures by running one command:
//
//   tools/skinicons/render                 every skin of content/GameConfig.json with a model
//   tools/skinicons/render 5 19            only these skins
//
// For skin <id> it writes, under content/:
//   Img/IconSkin/Char_<id>.png         the shop cell's icon: the model in three-quarter view
//   Img/IconSkin/Char_<id>_LOCKED.png  the same outline as a flat silhouette (a skin not yet had)
//   Img/AvaShop/Player_<id>.png        the unlock screen's portrait, larger
//
// The model "Player/Player_<id>" stands alone in an empty stage, posed by one frame of its
// animator, lit by one sun. Each picture is rendered twice, over black and over white, and the
// two give every pixel's coverage, so the PNGs carry clean transparent edges.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "platform/sdl/RenderContext.h"
#include "platform/sdl/Screenshot.h"

#ifndef LUMORA_CONTENT_DIR
#define LUMORA_CONTENT_DIR "content"
#endif

namespace {

struct Shot {
  int width, height;
  float yaw;          // degrees the model turns from facing the camera
  float pitch;        // degrees the camera looks down
  float margin;       // share of the picture left around the model
  float top;          // share of the model's height shown, from the top of its head
  std::string path;   // content path of the PNG, without ".png"
};

// Flat colour of a locked skin's silhouette (sRGB) and how much of its own shading shows through.
constexpr uint8_t kSilhouette[3] = {58, 44, 110};

std::vector<int> CatalogueSkins() {
  auto config = engine::Resources::LoadJson("GameConfig");
  std::vector<int> ids;
  if (!config) {
    std::cerr << "lumora_skinicons: " << config.error() << '\n';
    return ids;
  }
  for (const char* list : {"skinDataMain", "skinDataXmas"})
    if ((*config)->contains(list))
      for (const auto& record : (**config)[list]) ids.push_back(record.value("skinID", 0));
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

/// The world bounds of every drawn part of the model.
std::optional<engine::Bounds> ModelBounds(engine::GameObject* model) {
  std::optional<engine::Bounds> all;
  for (engine::MeshRenderer* part : model->GetComponentsInChildren<engine::MeshRenderer>()) {
    const engine::Bounds b = part->bounds();
    if (!all) {
      all = b;
    } else {
      all->min = glm::min(all->min, b.min);
      all->max = glm::max(all->max, b.max);
    }
  }
  return all;
}

/// Aims the camera so the model's bounds fill the picture but for the margin.
void Frame(engine::Camera& camera, const engine::Bounds& bounds, const Shot& shot) {
  const float aspect = static_cast<float>(shot.width) / static_cast<float>(shot.height);
  const glm::vec3 centre = bounds.center();
  const glm::vec3 size = bounds.size();
  const float radius = 0.5f * std::max({size.x, size.z, 0.01f});
  const float halfHeight = 0.5f * size.y + radius * 0.3f;
  const float halfWidth = radius * 1.15f;
  const float tanV = std::tan(glm::radians(camera.fieldOfView * 0.5f));
  const float needV = halfHeight / (tanV * (1.0f - shot.margin));
  const float needH = halfWidth / (tanV * aspect * (1.0f - shot.margin));
  const float distance = std::max(needV, needH) + radius;
  const float pitch = glm::radians(shot.pitch);
  const glm::vec3 back(0.0f, std::sin(pitch), -std::cos(pitch));
  camera.transform()->SetPosition(centre + back * distance);
  camera.transform()->LookAt(centre);
  camera.nearClipPlane = std::max(0.05f, distance - radius * 4.0f);
  camera.farClipPlane = distance + radius * 4.0f + size.y;
}

std::string Render(engine::Runtime& runtime, platform::RenderContext& ctx, engine::Camera& camera,
                   const glm::vec4& background, std::vector<uint8_t>& rgba) {
  camera.backgroundColor = background;
  ctx.Capture(runtime, rgba);
  return {};
}

/// Coverage from the same frame over black and over white; colour un-premultiplied.
std::vector<uint8_t> Unmatte(const std::vector<uint8_t>& black, const std::vector<uint8_t>& white) {
  std::vector<uint8_t> out(black.size());
  for (size_t i = 0; i + 3 < black.size(); i += 4) {
    int spread = 0;
    for (int c = 0; c < 3; ++c) spread = std::max(spread, white[i + c] - black[i + c]);
    const int alpha = std::clamp(255 - spread, 0, 255);
    for (int c = 0; c < 3; ++c)
      out[i + c] = alpha > 0 ? static_cast<uint8_t>(std::min(255, black[i + c] * 255 / alpha)) : 0;
    out[i + 3] = static_cast<uint8_t>(alpha);
  }
  return out;
}

std::vector<uint8_t> Silhouette(const std::vector<uint8_t>& icon) {
  std::vector<uint8_t> out(icon.size());
  for (size_t i = 0; i + 3 < icon.size(); i += 4) {
    const int shade = (icon[i] + icon[i + 1] + icon[i + 2]) / 3;  // a hint of the parts inside
    for (int c = 0; c < 3; ++c) out[i + c] = static_cast<uint8_t>(std::min(255, kSilhouette[c] + shade / 10));
    out[i + 3] = icon[i + 3];
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Renders the skins' shop icons, locked silhouettes and unlock portraits"};
  std::string contentDir = LUMORA_CONTENT_DIR;
  std::vector<int> only;
  int iconSize = 256;
  float facing = 90.0f;
  cli.add_option("skins", only, "Skin identifiers (default: every skin of GameConfig with a model)");
  cli.add_option("--content-dir", contentDir, "Folder of the game's content (written into)");
  cli.add_option("--icon-size", iconSize, "Icon size in pixels")->check(CLI::Range(32, 1024));
  cli.add_option("--facing", facing, "Degrees about the vertical that turn a model to face the camera");
  CLI11_PARSE(cli, argc, argv);

  engine::Runtime runtime;
  engine::Resources::SetContentRoot(contentDir);
  if (auto layers = engine::Physics::LoadLayers("physics"); !layers) {
    std::cerr << "lumora_skinicons: " << layers.error() << '\n';
    return 1;
  }
  engine::SceneLoader::SetLayerResolver([](std::string_view name) { return engine::Physics::NameToLayer(name); });
  engine::SceneLoader::InstallSceneBuilder(runtime.scenes());
  runtime.scenes().RegisterScene("SkinIconStage", [](engine::Scene&, std::string&) { return true; });

  platform::RendererSettings settings;
  settings.shadows = false;
  settings.msaaSamples = 8;
  auto ctx = platform::RenderContext::Create(platform::GlProfile::CORE, settings);
  if (!ctx) {
    std::cerr << "lumora_skinicons: " << ctx.error() << '\n';
    return 1;
  }

  const std::vector<int> skins = only.empty() ? CatalogueSkins() : only;
  int made = 0, failed = 0;
  for (int id : skins) {
    const std::string model = "Player/Player_" + std::to_string(id);
    if (!engine::Resources::Exists(model)) {
      std::cerr << "skin " << id << ": no model " << model << "; skipped\n";
      if (!only.empty()) ++failed;
      continue;
    }
    const std::vector<Shot> shots = {
        {iconSize, iconSize, 28.0f, 8.0f, 0.04f, 0.62f, "Img/IconSkin/Char_" + std::to_string(id)},
        {640, 720, 18.0f, 5.0f, 0.05f, 1.0f, "Img/AvaShop/Player_" + std::to_string(id)},
    };
    for (const Shot& shot : shots) {
      // A fresh stage per picture: nothing of the last model stays behind.
      if (!runtime.scenes().LoadNow("SkinIconStage")) {
        std::cerr << "lumora_skinicons: " << runtime.scenes().lastError() << '\n';
        return 1;
      }
      runtime.SetScreenSize(shot.width, shot.height);
      engine::GameObject* sun = engine::GameObject::Create("Sun");
      auto* light = sun->AddComponent<engine::Light>();
      light->intensity = 1.15f;
      sun->transform()->SetEulerAngles({38.0f, -35.0f, 0.0f});
      engine::GameObject* eye = engine::GameObject::Create("Camera");
      eye->SetTag("MainCamera");
      auto* camera = eye->AddComponent<engine::Camera>();
      camera->fieldOfView = 24.0f;
      camera->clearFlags = engine::CameraClearFlags::SOLID_COLOR;

      auto prefab = engine::Resources::LoadPrefab(model);
      if (!prefab) {
        std::cerr << "skin " << id << ": " << prefab.error() << '\n';
        ++failed;
        break;
      }
      engine::GameObject* root = engine::GameObject::Create("Stand");
      engine::GameObject* copy = engine::Instantiate(*prefab, root->transform());
      // Turned to face the camera, then a little to the side.
      copy->transform()->SetLocalEulerAngles({0.0f, facing + shot.yaw, 0.0f});
      runtime.RunFrames(2);  // Start, and the animator's first pose
      auto bounds = ModelBounds(copy);
      if (bounds) bounds->min.y = bounds->max.y - (bounds->max.y - bounds->min.y) * shot.top;
      if (!bounds) {
        std::cerr << "skin " << id << ": the model draws nothing\n";
        ++failed;
        break;
      }
      Frame(*camera, *bounds, shot);
      std::vector<uint8_t> black, white;
      Render(runtime, **ctx, *camera, {0, 0, 0, 1}, black);
      Render(runtime, **ctx, *camera, {1, 1, 1, 1}, white);
      const std::vector<uint8_t> picture = Unmatte(black, white);
      const auto file = engine::Resources::FileOf(shot.path, ".png");
      if (!file) {
        std::cerr << file.error() << '\n';
        return 1;
      }
      if (std::string error = platform::WritePng(*file, shot.width, shot.height, picture); !error.empty()) {
        std::cerr << error << '\n';
        return 1;
      }
      std::cout << file->string() << '\n';
      if (shot.width == iconSize) {
        const auto locked = engine::Resources::FileOf(shot.path + "_LOCKED", ".png");
        if (std::string error = platform::WritePng(*locked, shot.width, shot.height, Silhouette(picture));
            !error.empty()) {
          std::cerr << error << '\n';
          return 1;
        }
        std::cout << locked->string() << '\n';
      }
    }
    ++made;
  }
  std::cout << made << " skins rendered" << (failed ? ", " + std::to_string(failed) + " failed" : "") << '\n';
  return failed ? 1 : 0;
}
