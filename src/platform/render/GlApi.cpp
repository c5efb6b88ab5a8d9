#include "platform/render/GlApi.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace platform {

#if defined(__EMSCRIPTEN__)
namespace {
// The current WebGL context (emscripten's GLctx) through WEBGL_debug_renderer_info; false where
// the browser keeps it back.
EM_JS(bool, UnmaskedRenderer, (char* buffer, int size), {
  var info = GLctx && GLctx.getExtension('WEBGL_debug_renderer_info');
  var name = info ? GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL) : null;
  if (typeof name != 'string' || name.length == 0) return false;
  stringToUTF8(name, buffer, size);
  return true;
});
}  // namespace
#endif

std::string GlRendererName() {
#if defined(__EMSCRIPTEN__)
  char unmasked[256] = {};
  if (UnmaskedRenderer(unmasked, sizeof unmasked)) return unmasked;
#endif
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return name != nullptr ? name : "";
}

}  // namespace platform
