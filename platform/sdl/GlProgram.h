// GlProgram: one linked GLSL program, compiled from a source shared by both GL profiles.
//
//   auto program = GlProgram::Build(GlProfile::ES, "Lumora/Line", vertexSource, fragmentSource);
//   if (!program) Log::Error(program.error());      // names the shader, stage and the log
//   GLint color = program->Location("uColor");
//
// Sources are written for GLSL 3.30 core and GLSL ES 3.00 at once: Build() puts the matching
// "#version" line, default precisions and LUMORA_ES (0 or 1) in front of them.
#pragma once

#include <string>

#include <epoxy/gl.h>

#include "engine/core/Result.h"
#include "platform/sdl/GlWindow.h"

namespace platform {

class GlProgram {
 public:
  static engine::Result<GlProgram> Build(GlProfile profile, const std::string& name, const char* vertexSource,
                                         const char* fragmentSource);
  GlProgram() = default;
  GlProgram(GlProgram&& other) noexcept;
  GlProgram& operator=(GlProgram&& other) noexcept;
  ~GlProgram();

  GLuint id() const { return id_; }
  const std::string& name() const { return name_; }
  /// -1 when the program has no such (active) uniform; GL ignores writes to -1.
  GLint Location(const char* uniform) const;
  void Use() const { glUseProgram(id_); }

  /// The lines put in front of every source for `profile`.
  static std::string Prelude(GlProfile profile);

 private:
  GLuint id_ = 0;
  std::string name_;
};

}  // namespace platform
