#include "app/WindowRun.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/Product.h"
#include "assets/IconFactory.h"
#include "ball/Autopilot.h"
#include "game/GameManager.h"
#include "platform/app/AppServices.h"
#include "platform/app/FramePacer.h"
#include "platform/app/SdlAppBackend.h"
#include "platform/app/Window.h"
#include "platform/audio/Audio.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/SdlAccelerometer.h"
#include "platform/input/SdlEventPump.h"
#include "platform/input/TiltEmulator.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "scenes/Scenes.h"
#include "ui/MenuManager.h"

namespace rollway {
namespace {

constexpr float kScreenshotFrame = 1.0f / 60.0f;
/// A stall longer than this (the window dragged, the machine asleep) is not played as game time.
constexpr float kLongestFrame = 0.25f;

void Fail(const std::string& message) { std::fprintf(stderr, "rollway: %s\n", message.c_str()); }

void LoadOpeningScene(platform::Engine& engine) {
  if (engine.FindScene(kBootSceneIndex) != nullptr) {
    engine.LoadScene(kBootSceneIndex);
  } else {
    engine.LoadScene(kPlayingScene);
  }
}

/// Begins the run once the game manager has been through one whole frame (its scene's hooks have
/// all started), however long the boot scene takes to get there.
class RunStarter {
 public:
  explicit RunStarter(bool wanted) : pending_(wanted) {}

  /// Call before each frame.
  void BeforeFrame() { before_ = GameManager::Instance.Get(); }
  /// Call after each frame.
  void AfterFrame() {
    if (!pending_ || before_ == nullptr || GameManager::Instance.Get() != before_) return;
    pending_ = false;
    // As the start menu's Play does, so the interface follows; a scene without a menu just starts.
    if (MenuManager::Instance) {
      MenuManager::Instance->Play();
    } else {
      before_->StartGame();
    }
  }

 private:
  bool pending_;
  GameManager* before_ = nullptr;
};

/// The window's devices join the input before SDL's video starts (the accelerometer must turn off
/// SDL's accelerometer-as-joystick first). The autopilot, already there, stays first.
void AddDeviceInput(platform::Input& input) {
  input.AddEventSource(std::make_unique<platform::SdlEventPump>());
  input.AddTiltSource(std::make_unique<platform::SdlAccelerometer>());
  input.AddTiltSource(std::make_unique<platform::TiltEmulator>());
}

/// The window, its renderer (added to the engine) and the application services on it. Null, with a
/// message given, when any of them cannot be made.
platform::Renderer* OpenDisplay(GameHost& host, const platform::WindowOptions& windowOptions,
                                const platform::RendererOptions& rendererOptions,
                                std::shared_ptr<platform::Window>* opened = nullptr) {
  std::string error;
  std::shared_ptr<platform::Window> window = platform::Window::Open(windowOptions, error);
  if (!window) {
    Fail(fmt::format("cannot open the window: {}", error));
    return nullptr;
  }
  if (opened != nullptr) *opened = window;
  platform::Log::Info(fmt::format("window: {}", window->ContextDescription()));
  std::unique_ptr<platform::Renderer> renderer =
      platform::Renderer::Create(host.GetEngine(), window, rendererOptions, error);
  if (!renderer) {
    Fail(fmt::format("cannot draw: {}", error));
    return nullptr;
  }
  host.GetApp().SetBackend(std::make_unique<platform::SdlAppBackend>(window));
  return &host.GetEngine().AddSystem(std::move(renderer));
}

}  // namespace

int WindowRun::Play(GameHost& host, const CommandLine& line) {
  AddDeviceInput(host.GetInput());
  platform::WindowOptions windowOptions;
  windowOptions.title = Product::kName;
  windowOptions.fullScreen = line.fullScreen;
  platform::RendererOptions rendererOptions;
  std::shared_ptr<platform::Window> window;
  platform::Renderer* renderer = OpenDisplay(host, windowOptions, rendererOptions, &window);
  if (renderer == nullptr) return 1;
  window->SetIcon(IconFactory::Icon(64));
  // Sound on the device, before any scene starts its music; where there is no device, Open says why
  // and the game stays on the recording backend.
  if (auto mixer = platform::MixerAudioBackend::Open()) host.GetAudio().SetBackend(std::move(mixer));

  platform::Engine& engine = host.GetEngine();
  platform::AppServices& app = host.GetApp();
  auto* pump = host.GetInput().FindEventSource<platform::SdlEventPump>();
  host.GetAutopilot().enabled = line.autopilot;
  RunStarter starter(line.start);
  LoadOpeningScene(engine);

  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  float seconds = 1.0f / 60.0f;  // the first frame has no previous one to measure from
  platform::FramePacer pacer;
  while (!app.QuitRequested() && !pump->QuitRequested()) {
    starter.BeforeFrame();
    engine.Frame(seconds);
    starter.AfterFrame();
    if (renderer->ContextLost()) {
      Fail("the OpenGL ES context was lost");
      return 1;
    }
    if (pump->TakeFullScreenToggle()) {
      window->SetFullScreen(!window->FullScreen());
      platform::Log::Info(fmt::format("window: full screen {}", window->FullScreen() ? "on" : "off"));
    }
    // The target frame rate: held by vertical sync where the display has it, otherwise slept to.
    pacer.SetRates(app.TargetFrameRate(), window->VSync() ? window->RefreshRate() : 0);
    platform::FramePacer::WaitUntil(pacer.Next(Clock::now()));
    // The frame time is the real one, from frame start to frame start, as the frame-time readout shows.
    const Clock::time_point now = Clock::now();
    seconds = std::min(std::chrono::duration<float>(now - last).count(), kLongestFrame);
    last = now;
  }
  return 0;
}

int WindowRun::Screenshot(GameHost& host, const CommandLine& line) {
  // Fail before playing rather than after: the path must be one a picture may be written to.
  if (std::string refused; !platform::Image::CheckTarget(line.screenshot, refused)) {
    Fail(refused);
    return 1;
  }

  platform::WindowOptions windowOptions;
  windowOptions.title = Product::kName;
  windowOptions.offscreen = true;
  windowOptions.vsync = false;
  platform::RendererOptions rendererOptions;
  rendererOptions.present = false;
  platform::Renderer* renderer = OpenDisplay(host, windowOptions, rendererOptions);
  if (renderer == nullptr) return 1;

  platform::Engine& engine = host.GetEngine();
  host.GetAutopilot().enabled = line.autopilot;
  RunStarter starter(line.start);
  LoadOpeningScene(engine);
  // Only the last frame is drawn: the frames before it change nothing that drawing would keep.
  const long frames = std::max(1L, std::lround(line.at / kScreenshotFrame));
  renderer->SetDrawing(false);
  for (long frame = 1; frame <= frames; ++frame) {
    if (frame == frames) renderer->SetDrawing(true);
    starter.BeforeFrame();
    engine.Frame(kScreenshotFrame);
    starter.AfterFrame();
  }
  if (renderer->ContextLost()) {
    Fail("the OpenGL ES context was lost");
    return 1;
  }
  std::string why;
  if (!renderer->SaveScreenshot(line.screenshot, why)) {
    Fail(why);
    return 1;
  }
  std::printf("screenshot: %s\n", line.screenshot.string().c_str());
  return 0;
}

int WindowRun::CheckDisplay() {
  std::string error;
  if (!platform::Window::DisplayAvailable(error)) {
    Fail(error);
    return 1;
  }
  std::puts("display: ok");
  return 0;
}

}  // namespace rollway
