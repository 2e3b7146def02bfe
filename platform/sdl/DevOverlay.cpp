/*
 * Draws a window of frame statistics over the game with Dear ImGui. The first successful Toggle
 * creates the ImGui context and its two backends and sets started_; until then the drawing, event
 * forwarding and shutdown paths return early. Afterwards visible_ alone decides whether events are
 * forwarded and the window is drawn.
 */
#include "platform/sdl/DevOverlay.h"

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "platform/sdl/GlWindow.h"

namespace platform {

DevOverlay::DevOverlay(GlWindow& window) : window_(window) {}

DevOverlay::~DevOverlay() {
  if (!started_) return;
  // The backends shut down before the ImGui context they are attached to. The OpenGL one releases
  // GL objects, so the window and its GL context must outlive this overlay.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool DevOverlay::available() const { return window_.profile() == GlProfile::CORE; }

void DevOverlay::Toggle() {
  if (!available()) return;
  if (!started_) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // leave no imgui.ini in the player's folder
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window_.handle(), window_.context());
    ImGui_ImplOpenGL3_Init("#version 330 core");
    started_ = true;
  }
  visible_ = !visible_;
}

bool DevOverlay::HandleEvent(const SDL_Event& e) {
  // Ignoring key repeats makes a held F1 toggle once.
  if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F1 && e.key.repeat == 0) {
    Toggle();
    return true;
  }
  if (!started_ || !visible_) return false;
  ImGui_ImplSDL2_ProcessEvent(&e);
  const bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
                     e.type == SDL_MOUSEWHEEL;
  // Only mouse events are ever reported as taken here; ImGui sees key events too, but they still
  // go on to the game.
  return mouse && ImGui::GetIO().WantCaptureMouse;
}

void DevOverlay::Draw(const OverlayStats& s, bool& shadows) {
  if (!started_ || !visible_) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.75f);
  ImGui::Begin("Lumora (F1)", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing);
  // 16.0 ms gives 62.5 fps before rounding; a frame time of zero shows 0 instead of dividing by
  // it.
  ImGui::Text("frame    %6.2f ms  (%4.0f fps)", s.frameMs, s.frameMs > 0.0 ? 1000.0 / s.frameMs : 0.0);
  ImGui::Text("update   %6.2f ms", s.updateMs);
  ImGui::Text("render   %6.2f ms  (cpu %.2f ms)", s.renderMs, s.renderCpuMs);
  ImGui::Separator();
  ImGui::Text("draw calls %4d   batches %d", s.frame.drawCalls, s.frame.batches);
  ImGui::Text("meshes     %4d   culled  %d", s.frame.visible, s.frame.culled);
  ImGui::Text("lines %d  particles %d  ui %d", s.frame.lines, s.frame.particles, s.frame.uiItems);
  ImGui::Text("objects    %4d", s.objects);
  ImGui::Text("bodies     %4d   awake   %d", s.bodies, s.awakeBodies);
  ImGui::Text("time scale %.3f", static_cast<double>(s.timeScale));
  ImGui::Checkbox("shadows", &shadows);
  ImGui::End();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace platform
