// lumora_showcase: the render showcase (content/Scenes/Showcase.json) in a window or as a
// screenshot, without the game around it.
//   lumora_showcase                                  a 540 x 960 window
//   lumora_showcase --screenshot out.png --size 1080x2400 [--profile es]
#include <iostream>

#include <CLI/CLI.hpp>

#include "engine/content/Resources.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "platform/sdl/Platform.h"

#ifndef LUMORA_CONTENT_DIR
// Used only when the build does not define the folder. Being relative, it is resolved against the
// working directory.
#define LUMORA_CONTENT_DIR "content"
#endif

int main(int argc, char** argv) {
  CLI::App cli{"Lumora render showcase"};
  std::string size = "540x960", screenshot, scene = "Showcase", contentDir = LUMORA_CONTENT_DIR, profile = "core";
  bool fullscreen = false, noShadows = false;
  int frames = 30, samples = 4;
  long quitAfter = 0;
  cli.add_option("--size", size, "Window or picture size, WxH");
  cli.add_option("--screenshot", screenshot, "Write one frame to this PNG instead of opening a window");
  cli.add_option("--scene", scene, "Scene to show");
  cli.add_option("--content-dir", contentDir, "Folder of the game's content");
  cli.add_option("--profile", profile, "OpenGL profile: core (3.3) or es (3.0)")->check(CLI::IsMember({"core", "es"}));
  cli.add_option("--frames", frames, "Frames to play before the screenshot");
  cli.add_option("--samples", samples, "Multisampling (1 = off)");
  cli.add_option("--quit-after", quitAfter, "Close the window after this many frames (smoke tests)");
  cli.add_flag("--fullscreen", fullscreen, "Full screen window");
  cli.add_flag("--no-shadows", noShadows, "Switch the shadow map off");
  // The macro returns from main by itself on a parse error or after --help, so the code below runs
  // only with accepted options.
  CLI11_PARSE(cli, argc, argv);

  int width = 0, height = 0;
  if (!platform::ParseSize(size, width, height)) {
    std::cerr << "lumora_showcase: --size: expected WxH, for example 540x960\n";
    // Exit code 2 stands for a bad size argument and 1 for a failure while starting or running.
    return 2;
  }
  engine::Runtime runtime;
  // Returns an empty string on success or the error text. The order matters: the content root
  // comes first because the layers and the scene are read from it, and the layer resolver and
  // scene builder are installed before the scene loads.
  auto start = [&](engine::Runtime& rt) -> std::string {
    engine::Resources::SetContentRoot(contentDir);
    if (auto layers = engine::Physics::LoadLayers("physics"); !layers) return layers.error();
    engine::SceneLoader::SetLayerResolver([](std::string_view name) { return engine::Physics::NameToLayer(name); });
    engine::SceneLoader::InstallSceneBuilder(rt.scenes());
    if (!rt.scenes().LoadNow(scene)) return rt.scenes().lastError();
    return {};
  };
  // The option's check admits only "core" and "es", so anything other than "es" here is "core".
  const platform::GlProfile gl = profile == "es" ? platform::GlProfile::ES : platform::GlProfile::CORE;
  std::string error;
  // A screenshot path selects this branch, where --fullscreen and --quit-after have no effect;
  // --frames is used only here.
  if (!screenshot.empty()) {
    platform::ScreenshotOptions o;
    o.output = screenshot;
    o.width = width;
    o.height = height;
    o.profile = gl;
    o.frames = frames;
    o.renderer.shadows = !noShadows;
    o.renderer.msaaSamples = samples;
    error = platform::RenderScreenshot(runtime, o, start);
  } else {
    platform::WindowOptions o;
    o.width = width;
    o.height = height;
    o.fullscreen = fullscreen;
    o.profile = gl;
    o.title = "Lumora - render showcase";
    o.renderer.shadows = !noShadows;
    o.renderer.msaaSamples = samples;
    // Counts calls of the callback below, which keeps the window open while it returns true. With
    // --quit-after 2 the first two calls return true and the third false; at zero or less the
    // count is never touched and the callback is always true.
    long frame = 0;
    error = platform::RunWindowed(runtime, o, start,
                                  [&](engine::Runtime&) { return quitAfter <= 0 || ++frame <= quitAfter; });
  }
  if (!error.empty()) {
    std::cerr << "lumora_showcase: " << error << '\n';
    return 1;
  }
  return 0;
}
