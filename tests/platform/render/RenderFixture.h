#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Rect.h"
#include "support/EngineWorld.h"
#include "support/GlRequired.h"

namespace platform::testing {

/// A box one unit across with each face finely divided, so that it bends with the world.
const MeshRef& UnitBox();

/// An engine (`World`: the bare `EngineWorld`, or a game's own fixture with the same `Engine()` and
/// `Step()`) with a real renderer on SDL's offscreen driver (Mesa's software GL): tests build a
/// scene, draw it and look at the pixels. Where the offscreen driver cannot start at all the tests
/// are skipped, saying why, or fail where the run requires OpenGL ES (`ROLLWAY_REQUIRE_GL`).
template <class World>
class RenderTestOn : public ::testing::Test {
 protected:
  static constexpr glm::ivec2 kSize{320, 180};

  void SetUp() override {
    std::string error;
    WindowOptions options;
    options.size = kSize;
    options.offscreen = true;
    options.vsync = false;
    window = Window::Open(options, error);
    if (!window) {
      ROLLWAY_WITHOUT_GL() << error;
    }
    RendererOptions rendererOptions;
    rendererOptions.present = false;
    renderer = Renderer::Create(world.Engine(), window, rendererOptions, error);
    ASSERT_TRUE(renderer) << error;
  }

  Engine& GetEngine() { return world.Engine(); }
  /// Runs one frame (so components start) and draws it.
  Image Frame() {
    world.Step();
    return Draw();
  }
  Image Draw() {
    renderer->DrawFrame();
    return renderer->ReadPixels();
  }

  Camera& AddCamera(const glm::vec3& position, const glm::vec3& eulerAngles = {0, 0, 0}) {
    GameObject& object = GetEngine().CreateObject("Camera");
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetEulerAngles(eulerAngles);
    Camera& camera = object.Add<Camera>();
    camera.fog = false;
    camera.backgroundColor = kBackground;
    return camera;
  }
  MeshRenderer& AddBox(const std::string& name, const glm::vec3& position, const glm::vec3& scale,
                       const MaterialRef& material) {
    GameObject& object = GetEngine().CreateObject(name);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale(scale);
    MeshRenderer& drawn = object.Add<MeshRenderer>();
    drawn.mesh = UnitBox();
    drawn.SetSharedMaterial(material);
    return drawn;
  }
  static MaterialRef Colored(const glm::vec4& color) {
    MaterialRef material = Material::Create("Test");
    material->color = color;
    return material;
  }
  static constexpr glm::vec4 kBackground{0, 0, 0, 1};

  World world;
  std::shared_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
};

using RenderTest = RenderTestOn<EngineWorld>;

/// The pixels inside `area` (clipped to the picture) for which `match` holds.
int CountPixels(const Image& image, const Rect& area, const std::function<bool(glm::u8vec4)>& match);
/// The mean position of those pixels, or (−1, −1) when there are none.
glm::vec2 Centroid(const Image& image, const Rect& area, const std::function<bool(glm::u8vec4)>& match);
inline Rect Whole(const Image& image) {
  return {0, 0, static_cast<float>(image.width), static_cast<float>(image.height)};
}
/// Mostly red, as a lit red surface is.
inline bool Reddish(glm::u8vec4 p) { return p.r > 100 && p.r > 2 * p.g && p.r > 2 * p.b; }
inline bool Dark(glm::u8vec4 p) { return p.r < 20 && p.g < 20 && p.b < 20; }

}  // namespace platform::testing
