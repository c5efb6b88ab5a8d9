#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

/// A linked GLSL ES 3.00 program with its uniform locations looked up once. GL names are plain
/// unsigned integers here so that GL's headers stay in the backend's source files.
class GlProgram {
 public:
  /// Compiles and links; null, with `error` holding the driver's log, when either fails.
  static std::unique_ptr<GlProgram> Build(std::string_view name, const char* vertexSource,
                                          const char* fragmentSource, std::string& error);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void Use() const;
  /// The uniform's location (−1 when the program has none by that name, as GL itself answers).
  int Uniform(const char* name);

 private:
  GlProgram() = default;

  unsigned id_ = 0;
  std::unordered_map<std::string, int> uniforms_;
};

}  // namespace platform
