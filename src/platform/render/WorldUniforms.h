#pragma once

namespace platform {

class GlProgram;
struct WorldView;

/// Sets what every world program reads the same way: the bend, the sky's gradient and sun, and the
/// fog (`ShaderSources`' shared functions). The program must be in use; a program without one of
/// these uniforms ignores it.
void SetWorldUniforms(GlProgram& program, const WorldView& view);

}  // namespace platform
