#pragma once

// OpenGL ES 3.0 as the GL backend reaches it: through libepoxy's loader on the desktop; in a
// browser emscripten links WebGL2 under the same names. Only what WebGL2 also allows is used: no
// texture swizzles (a one-channel texture is read as coverage by the shaders instead).

#include <string>
#include <string_view>

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#include <emscripten/html5_webgl.h>
#else
#include <epoxy/gl.h>
#endif

#ifndef GL_CONTEXT_LOST
#define GL_CONTEXT_LOST 0x0507  // GL ES 3.2 and KHR_robustness; missing from WebGL's headers
#endif

namespace platform {

/// Whether the current context is OpenGL ES 3.0 or later (not desktop GL, not ES 2).
inline bool GlIsEs3() {
#if defined(__EMSCRIPTEN__)
  // A WebGL2 context, as the link flags ask for, reads "OpenGL ES 3.0 (WebGL 2.0 ...)".
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return version != nullptr && std::string_view(version).starts_with("OpenGL ES 3");
#else
  return !epoxy_is_desktop_gl() && epoxy_gl_version() >= 30;
#endif
}

/// The name of what rasterises (GL_RENDERER). A browser answers GL_RENDERER with its own name
/// ("WebKit WebGL"); the rasteriser's (SwiftShader, a GPU's) comes from its debug-info extension
/// where it gives one.
std::string GlRendererName();

/// The first GL error pending, or GL_NO_ERROR; GL_CONTEXT_LOST once the context is gone. In a
/// browser every glGetError waits for the GPU process, so there only a debug build asks for
/// errors: an optimised one asks WebGL, without waiting, whether its context is lost.
inline GLenum GlPendingError() {
#if defined(__EMSCRIPTEN__) && defined(NDEBUG)
  return emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context()) ? GL_CONTEXT_LOST
                                                                                  : GL_NO_ERROR;
#else
  return glGetError();
#endif
}

/// How what is drawn next meets the picture behind it (with GL_BLEND on): its colour added to it, the
/// alpha there kept (a glow), or laid over it by its own alpha.
inline void GlBlendAddedOrOver(bool added) {
  if (added) {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  } else {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
}

}  // namespace platform
