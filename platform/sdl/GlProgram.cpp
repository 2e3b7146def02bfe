/*
 * Compiles a vertex and a fragment source, links them, and wraps the result in a move-only owner
 * of the GL program name. Build() puts the profile's prelude before both sources and turns a
 * failure at any stage into an error carrying the driver's log. An id of 0 means the object owns
 * nothing, which is the state after default construction or after being moved from. Building,
 * destroying and assigning over a live program need the context current.
 */
#include "platform/sdl/GlProgram.h"

#include <utility>
#include <vector>

namespace platform {
namespace {

std::string InfoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // The reported length includes the closing NUL, so 1 means an empty log.
  if (length <= 1) return "(no log)";
  std::vector<char> text(static_cast<size_t>(length));
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  std::string log(text.data());
  while (!log.empty() && (log.back() == '\n' || log.back() == ' ')) log.pop_back();
  return log;
}

GLuint Compile(GLenum stage, const std::string& source, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  // Starting from GL_FALSE means a shader that could not even be created, and so writes no status,
  // is treated as a failure.
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::string GlProgram::Prelude(GlProfile profile) {
  if (profile == GlProfile::ES)
    return "#version 300 es\n#define LUMORA_ES 1\nprecision highp float;\nprecision highp int;\n"
           "precision highp sampler2D;\nprecision highp sampler2DShadow;\n";
  return "#version 330 core\n#define LUMORA_ES 0\n";
}

engine::Result<GlProgram> GlProgram::Build(GlProfile profile, const std::string& name, const char* vertexSource,
                                           const char* fragmentSource) {
  using R = engine::Result<GlProgram>;
  const std::string prelude = Prelude(profile);
  const std::string where = "shader \"" + name + "\" (" + GlProfileName(profile) + ")";
  std::string error;
  GLuint vs = Compile(GL_VERTEX_SHADER, prelude + vertexSource, error);
  if (!vs) return R::Failure(where + ": vertex stage: " + error);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, prelude + fragmentSource, error);
  if (!fs) {
    glDeleteShader(vs);
    return R::Failure(where + ": fragment stage: " + error);
  }
  // From here the local object owns the program, so a failed link deletes it on return, after its
  // log has been read.
  GlProgram program;
  program.name_ = name;
  program.id_ = glCreateProgram();
  glAttachShader(program.id_, vs);
  glAttachShader(program.id_, fs);
  glLinkProgram(program.id_);
  // An attached shader is only marked for deletion; GL frees it once the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program.id_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) return R::Failure(where + ": link: " + InfoLog(program.id_, true));
  return program;
}

GlProgram::GlProgram(GlProgram&& other) noexcept
    : id_(std::exchange(other.id_, 0)), name_(std::move(other.name_)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
  // Without this check, assigning an object to itself would delete the program it still holds.
  if (this != &other) {
    if (id_) glDeleteProgram(id_);
    id_ = std::exchange(other.id_, 0);
    name_ = std::move(other.name_);
  }
  return *this;
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

// The driver looks the name up on each call and nothing is cached here, so code that draws often
// should keep the result.
GLint GlProgram::Location(const char* uniform) const { return glGetUniformLocation(id_, uniform); }

}  // namespace platform
