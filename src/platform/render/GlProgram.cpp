/*
 * Turns a pair of shader sources into a linked program and remembers its uniform locations. Build
 * compiles both stages, links them and hands back an owner whose destructor deletes the program; a
 * failure at any step yields null and a message with the driver's log.
 */
#include "platform/render/GlProgram.h"

#include <fmt/format.h>

#include <vector>

#include "platform/render/GlApi.h"

namespace platform {
namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // The reported length includes the terminating zero and is 0 when there is no log. At least one
  // zeroed byte is kept, so the result is a valid string either way.
  std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  if (program) {
    glGetProgramInfoLog(object, length, nullptr, log.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, log.data());
  }
  return log.data();
}

GLuint Compile(GLenum stage, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled != GL_TRUE) {
    // The log belongs to the shader, so it is read before the delete.
    error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::unique_ptr<GlProgram> GlProgram::Build(std::string_view name, const char* vertexSource,
                                            const char* fragmentSource, std::string& error) {
  std::string log;
  const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, log);
  if (vertex == 0) {
    error = fmt::format("the {} vertex shader did not compile: {}", name, log);
    return nullptr;
  }
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  if (fragment == 0) {
    glDeleteShader(vertex);
    error = fmt::format("the {} fragment shader did not compile: {}", name, log);
    return nullptr;
  }
  // Owned from here on, so the early return after a failed link also deletes the program.
  std::unique_ptr<GlProgram> program(new GlProgram());
  program->id_ = glCreateProgram();
  glAttachShader(program->id_, vertex);
  glAttachShader(program->id_, fragment);
  glLinkProgram(program->id_);
  // Attached shaders are only marked for deletion; they go when the program does.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint linked = GL_FALSE;
  glGetProgramiv(program->id_, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    error = fmt::format("the {} program did not link: {}", name, InfoLog(program->id_, true));
    return nullptr;
  }
  return program;
}

GlProgram::~GlProgram() {
  if (id_ != 0) glDeleteProgram(id_);
}

void GlProgram::Use() const { glUseProgram(id_); }

int GlProgram::Uniform(const char* name) {
  auto found = uniforms_.find(name);
  if (found != uniforms_.end()) return found->second;
  const int location = glGetUniformLocation(id_, name);
  // A location of −1 is stored too, so a missing name is looked up only once. Locations stay valid
  // because the program is linked just once, in Build.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace platform
