// The console's commands for what is drawn: a screenshot of the scene as it stands, the
// anti-aliasing it is drawn with, where an object is drawn and where its mesh shows on the screen,
// the wave's palette, the labels the overlay hooks draw, the run's effects on the picture, and the
// memory drawing holds.
#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <optional>

#include "app/Console.h"
#include "app/GameHost.h"
#include "app/ProcessMemory.h"
#include "app/Product.h"
#include "platform/app/AppServices.h"
#include "platform/app/Window.h"
#include "platform/core/Engine.h"
#include "platform/core/Value.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenBounds.h"
#include "platform/render/WorldBender.h"
#include "platform/ui/Font.h"
#include "platform/ui/Overlay.h"
#include "ui/LevelBanner.h"
#include "world/CameraShake.h"
#include "world/PaletteShift.h"
#include "world/RunEffects.h"

namespace rollway {
namespace {

/// An off-screen window and a renderer of its own, made at the first screenshot. The renderer is not
/// one of the engine's systems: the console's frames stay undrawn, and only a screenshot draws.
struct OffscreenView {
  // Declared before the renderer so that it is destroyed after it, the same order in which
  // `drawing` lets the two go.
  std::shared_ptr<platform::Window> window;
  // Null until a view has been made in full; `drawing` takes this, not the window, as the sign
  // that one is ready.
  std::unique_ptr<platform::Renderer> renderer;
};

/// To the hundredth: what a reader of the effects needs, and the same text on every run.
std::string Hundredths(float value) {
  // For example, 1.237 becomes 123.7, then 124, then 1.24.
  const float rounded = std::round(value * 100) / 100;
  // A tiny negative such as -0.001 rounds to negative zero, which equals 0 and is replaced here,
  // so the text never shows a minus sign before a plain zero.
  return platform::FormatFloat(rounded == 0 ? 0.0f : rounded);
}

/// The `effects` answer: what the run's effects do to the picture now.
std::vector<std::string> EffectLines(const RunEffects& effects) {
  // The first six lines come in a fixed order whatever the scene has: fov, shake, flash, banner,
  // streaks, particles. A missing part is answered with `none` or zeros instead of being left out,
  // so a reader can count on the positions; the burst lines follow and vary in number.
  std::vector<std::string> lines;
  const platform::Camera* camera = effects.camera.Get();
  lines.push_back(fmt::format("fov {}", camera != nullptr ? Hundredths(camera->fieldOfView) : "none"));
  const CameraShake* shake = effects.shake.Get();
  const glm::vec2 offset = shake != nullptr ? shake->Offset() : glm::vec2(0);
  // The offset's x and y, then the time left; without a shake component all three are 0.
  lines.push_back(fmt::format("shake {} {} {}", Hundredths(offset.x), Hundredths(offset.y),
                              Hundredths(shake != nullptr ? shake->TimeLeft() : 0)));
  lines.push_back(
      fmt::format("flash {} {}", Hundredths(effects.FlashNow().a), Hundredths(effects.FlashLeft())));
  const LevelBanner* banner = effects.banner.Get();
  // A banner that exists but has no text counts as none. Otherwise the text goes last on its line,
  // since it may hold spaces.
  if (banner != nullptr && !banner->Text().empty()) {
    lines.push_back(fmt::format("banner {} {}", Hundredths(banner->TimeLeft()), banner->Text()));
  } else {
    lines.push_back("banner none");
  }
  lines.push_back(fmt::format("streaks {}", Hundredths(effects.StreaksLeft())));
  const platform::ParticleSystem* particles = effects.particles.Get();
  lines.push_back(fmt::format("particles {}", particles != nullptr ? particles->Particles().size() : 0));
  if (particles != nullptr) {
    for (const platform::ParticleSystem::LiveBurst& burst : particles->LiveBursts()) {
      if (burst.name == effects.streak.name) continue;  // counted by `streaks`
      lines.push_back(fmt::format("burst {} {} {} ({}, {}, {})", burst.name, burst.count,
                                  Hundredths(burst.left), Hundredths(burst.origin.x),
                                  Hundredths(burst.origin.y), Hundredths(burst.origin.z)));
    }
  }
  return lines;
}

}  // namespace

// Registers handlers that look up the scene's components and the host's settings anew at each
// call, so nothing found in one scene is kept for the next. Of these commands only `screenshot`
// draws a frame, though `antialias` may have to create the renderer to learn its default.
void Console::AddRenderCommands() {
  // Shared by the handlers that capture it, `screenshot` and `antialias`, and so kept alive by
  // them after this method returns. Both therefore use the same window and renderer.
  auto view = std::make_shared<OffscreenView>();
  // The view is made at its first use, so a console that never draws never starts OpenGL ES, and
  // made again for a new size: the off-screen driver may not resize.
  auto drawing = [this, view](glm::ivec2 size) -> platform::Renderer& {
    // The renderer goes before the window it draws in. With it null, the block below makes both
    // again: a shot at 800 by 600 after one at 400 by 300 rebuilds the view, a second one at 800
    // by 600 reuses it.
    if (view->window && view->window->DrawableSize() != size) {
      view->renderer.reset();
      view->window.reset();
    }
    // Also true after an attempt that failed halfway. Both failures throw with `renderer` still
    // null, so the next command that needs a view starts over with a new window instead of meeting
    // a half-made one.
    if (!view->renderer) {
      std::string error;
      platform::WindowOptions options;
      options.title = Product::kName;
      options.size = size;
      options.offscreen = true;
      options.vsync = false;
      view->window = platform::Window::Open(options, error);
      if (!view->window) throw CommandError(fmt::format("no off-screen drawing: {}", error));
      platform::RendererOptions rendererOptions;
      // The frame is meant to be saved, not shown, so it is not presented, just as the window does
      // not wait for a display's refresh.
      rendererOptions.present = false;
      view->renderer = platform::Renderer::Create(engine_, view->window, rendererOptions, error);
      if (!view->renderer) throw CommandError(fmt::format("no off-screen drawing: {}", error));
    }
    return *view->renderer;
  };

  AddCommand("screenshot", "screenshot FILE [W H]", 1, 3,
             [this, drawing](const Arguments& args) -> std::string {
               // The allowed range of 1 to 3 arguments lets a width without a height through, so
               // that case is refused here, before a window is opened.
               if (args.size() == 2) throw CommandError("usage: screenshot FILE [W H]");
               glm::ivec2 size = host_.GetApp().ScreenSize();
               if (args.size() == 3) {
                 // Beyond what GL ES 3.0 promises a frame buffer can be, a size is refused.
                 constexpr int kLargest = 4096;
                 size = {ParseIntArgument(args[1], "W"), ParseIntArgument(args[2], "H")};
                 // Checked before `drawing` is called, so a refused size leaves the view already
                 // made untouched.
                 if (size.x < 1 || size.y < 1 || size.x > kLargest || size.y > kLargest) {
                   throw CommandError(fmt::format("W and H must be 1 to {}, got {} {}", kLargest,
                                                  Excerpt(args[1]), Excerpt(args[2])));
                 }
               }
               platform::Renderer& renderer = drawing(size);
               // Must come before the save, which writes out what this call has drawn; the scene
               // may have moved on since an earlier screenshot.
               renderer.DrawFrame();
               std::string error;
               if (!renderer.SaveScreenshot(args[0], error)) throw CommandError(error);
               return {};
             });

  AddCommand("antialias", "antialias [off|2|4|default]", 0, 1,
             [this, view, drawing](const Arguments& args) -> std::string {
               platform::RenderSettings& settings = host_.GetRenderSettings();
               // A view that exists is asked whatever its size. Calling `drawing` in that case
               // could throw it away and build another just to answer a question. With no view
               // yet, one is made, so even this query can fail with the off-screen drawing error.
               if (args.empty()) {
                 // The driver decides the default: the one screenshots are drawn by.
                 const platform::Renderer& renderer =
                     view->renderer ? *view->renderer : drawing(host_.GetApp().ScreenSize());
                 return std::string(
                     platform::AntialiasingName(settings.AntialiasingFor(renderer.SoftwareRasteriser())));
               }
               if (args[0] == "default") {
                 // An empty optional means no choice of one's own, which leaves the decision to
                 // `AntialiasingFor`.
                 settings.SetAntialiasing(std::nullopt);
                 return {};
               }
               const std::optional<platform::Antialiasing> choice = platform::ParseAntialiasing(args[0]);
               // An unknown word also parses to an empty optional, which `SetAntialiasing` takes
               // as `default`. Without this check a typo would quietly reset the setting instead
               // of being reported.
               if (!choice)
                 throw CommandError(
                     fmt::format("antialias takes off, 2, 4 or default, got \"{}\"", Excerpt(args[0])));
               settings.SetAntialiasing(choice);
               return {};
             });

  AddCommand("shadows", "shadows [on|off]", 0, 1, [this](const Arguments& args) -> std::string {
    platform::RenderSettings& settings = host_.GetRenderSettings();
    if (args.empty()) return settings.Shadows() ? "on" : "off";
    // The match is exact, so `ON` or `1` is an error. The comparison below can then treat whatever
    // is not `on` as `off`.
    if (args[0] != "on" && args[0] != "off")
      throw CommandError(fmt::format("shadows takes on or off, got \"{}\"", Excerpt(args[0])));
    settings.SetShadows(args[0] == "on");
    return {};
  });

  AddCommand("drawn", "drawn PATH", 1, 1, [this](const Arguments& args) -> std::string {
    // Takes the position from the engine's drawn state, not from the transform itself;
    // `drawn-rect` works from the same state, so the two answers agree with each other.
    return platform::FormatValue(engine_.Drawn().Position(ObjectAt(args[0]).GetTransform()));
  });

  AddCommand("drawn-rect", "drawn-rect PATH", 1, 1, [this](const Arguments& args) -> std::string {
    // Each reason for having no rectangle gets its own error, tested in this order: no mesh, no
    // camera, not active, not ahead of the camera.
    platform::GameObject& object = ObjectAt(args[0]);
    const auto* renderer = object.Get<platform::MeshRenderer>();
    if (renderer == nullptr) throw CommandError(fmt::format("\"{}\" draws no mesh", Excerpt(args[0])));
    const auto* camera = engine_.FindComponent<platform::Camera>();
    if (camera == nullptr) throw CommandError("no camera in the scene");
    if (!renderer->IsActiveAndEnabled()) {
      throw CommandError(fmt::format("\"{}\" is not drawn now", Excerpt(args[0])));
    }
    // The rectangle is in pixels of the host's screen size, not of the last screenshot, which may
    // have been taken at another W and H. The world's bend goes in too, so the result follows the
    // mesh as drawn.
    const std::optional<platform::Rect> rect = platform::ScreenBounds::Of(
        *renderer, *camera, glm::vec2(host_.GetApp().ScreenSize()),
        platform::WorldBend::Of(engine_.FindComponent<platform::WorldBender>()), engine_.Drawn());
    if (!rect) throw CommandError(fmt::format("\"{}\" is not ahead of the camera", Excerpt(args[0])));
    // To the hundredth of a pixel, as `rect` answers a control's.
    auto pixels = [](float value) { return platform::FormatFloat(std::round(value * 100) / 100); };
    return fmt::format("{} {} {} {}", pixels(rect->x), pixels(rect->y), pixels(rect->width),
                       pixels(rect->height));
  });

  AddCommand("effects", "effects", 0, 0, [this](const Arguments&) -> std::string {
    const RunEffects* effects = engine_.FindComponent<RunEffects>();
    if (effects == nullptr) throw CommandError("no run effects in the scene: load Playing");
    return BlockAnswer(EffectLines(*effects));
  });

  AddCommand("palette", "palette [WAVE]", 0, 1, [this](const Arguments& args) -> std::string {
    const PaletteShift* palette = engine_.FindComponent<PaletteShift>();
    // An empty list of palettes is refused along with a missing component, so `Shown` and `Row`
    // are called only when there is at least one row.
    if (palette == nullptr || palette->palettes.empty()) throw CommandError("no palette in this scene");
    int wave = palette->Wave();
    if (!args.empty()) {
      wave = ParseIntArgument(args[0], "WAVE");
      if (wave < 1) throw CommandError(fmt::format("WAVE must be 1 or more, got \"{}\"", Excerpt(args[0])));
    }
    // Without an argument the answer pairs the current wave's number with the colors now shown;
    // `palette 3` answers `wave 3` with the colors of `Row(3)` and leaves the scene as it is. Only
    // the lower bound is checked here, so `Row` receives large numbers as typed.
    const WavePalette& colors = args.empty() ? palette->Shown() : palette->Row(wave);
    std::vector<std::string> lines = {fmt::format("wave {}", wave)};
    // `EachColor` passes a name and a pointer to member, which is applied to the row chosen above.
    // The lines and their order thus come from `WavePalette`, not from a list kept here.
    WavePalette::EachColor([&](const char* name, glm::vec3 WavePalette::*color) {
      lines.push_back(fmt::format("{} {}", name, platform::FormatValue(colors.*color)));
    });
    return BlockAnswer(lines);
  });

  AddCommand("memory", "memory", 0, 0, [](const Arguments&) -> std::string {
    // Read before the font is fetched, so whatever memory that call may take is not in these
    // figures.
    const ProcessMemory process = ProcessMemory::Now();
    const std::shared_ptr<platform::Font> font = platform::Font::Default();
    // Rounds up, so that a small amount never reads as nothing: 0 bytes give 0, 1 and 1024 give 1,
    // 1025 gives 2.
    const auto kib = [](std::size_t bytes) { return (bytes + 1023) / 1024; };
    return BlockAnswer({
        fmt::format("heap-kib {}", kib(process.heapBytes)),
        fmt::format("anonymous-kib {}", kib(process.anonymousBytes)),
        fmt::format("resident-kib {}", kib(process.residentBytes)),
        fmt::format("peak-kib {}", kib(process.peakBytes)),
        fmt::format("font-atlas-kib {}", kib(font ? font->HeldBytes() : 0)),
    });
  });

  AddCommand("overlay", "overlay", 0, 0, [this](const Arguments&) -> std::string {
    // A fresh overlay for each call, so labels from an earlier look cannot linger. The hooks fill
    // it in the dispatch below, and it is then read back as text without being drawn.
    platform::Overlay overlay(host_.GetApp().ScreenSize());
    engine_.DispatchOverlay(overlay);
    std::vector<std::string> lines;
    for (const platform::Overlay::Command* label : overlay.Labels()) {
      // Position, size and font size come first and the text last, because the text may contain
      // spaces; a reader can split off five words and take the rest whole.
      lines.push_back(fmt::format(
          "{} {} {} {} {} {}", platform::FormatFloat(label->rect.x), platform::FormatFloat(label->rect.y),
          platform::FormatFloat(label->rect.width), platform::FormatFloat(label->rect.height),
          label->style.ResolvedFontSize(), label->text));
    }
    return BlockAnswer(lines);
  });
}

}  // namespace rollway
