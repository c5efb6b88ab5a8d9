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
#include "app/ReplayFile.h"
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
#include "platform/input/InputReplay.h"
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
  /// Call after each frame; true when it began the run.
  bool AfterFrame() {
    if (!pending_ || before_ == nullptr || GameManager::Instance.Get() != before_) return false;
    pending_ = false;
    BeginRun();
    return true;
  }

  /// As the start menu's Play does, so the interface follows; a scene without a menu just starts.
  static void BeginRun() {
    if (MenuManager::Instance) {
      MenuManager::Instance->Play();
    } else if (GameManager::Instance) {
      GameManager::Instance->StartGame();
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

int WindowRun::Play(GameHost& host, const CommandLine& line, platform::InputRecording* record,
                    std::optional<platform::InputRecording> replayed) {
  // A replay's input is the recording's alone: the window's events still arrive (closing it, full
  // screen) but reach a scratch input the game never reads.
  platform::Input scratch;
  std::unique_ptr<platform::SdlEventPump> windowEvents;
  platform::InputReplay* replay = nullptr;
  if (replayed) {
    windowEvents = std::make_unique<platform::SdlEventPump>();
    replay = &host.GetInput().AddEventSource(std::make_unique<platform::InputReplay>(std::move(*replayed)));
  } else {
    AddDeviceInput(host.GetInput());
  }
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
  platform::SdlEventPump* pump =
      windowEvents ? windowEvents.get() : host.GetInput().FindEventSource<platform::SdlEventPump>();
  host.GetAutopilot().enabled = line.autopilot && replay == nullptr;
  ReplayFile::RecordFrames(host.GetInput(), engine, record);
  RunStarter starter(line.start && replay == nullptr);
  if (replay != nullptr && !ReplayFile::OpensAtBoot(replay->Recording())) {
    engine.LoadScene(kPlayingScene);
  } else {
    LoadOpeningScene(engine);
  }

  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  float seconds = 1.0f / 60.0f;  // the first frame has no previous one to measure from
  platform::FramePacer pacer;
  while (!app.QuitRequested() && !pump->QuitRequested() && !(replay != nullptr && replay->Done())) {
    const Clock::time_point begin = Clock::now();
    if (replay != nullptr) {
      seconds = replay->Next().seconds;
      pump->Pump(scratch);
    }
    starter.BeforeFrame();
    engine.Frame(seconds);
    if (starter.AfterFrame()) ReplayFile::MarkRunBegan(record);
    if (replay != nullptr && (replay->Last()->marks & ReplayFile::kRunBegan) != 0) RunStarter::BeginRun();
    if (renderer->ContextLost()) {
      Fail("the OpenGL ES context was lost");
      return 1;
    }
    if (pump->TakeFullScreenToggle()) {
      window->SetFullScreen(!window->FullScreen());
      platform::Log::Info(fmt::format("window: full screen {}", window->FullScreen() ? "on" : "off"));
    }
    // Aim for the target frame rate (a replay: its frames' own lengths): held by vertical sync
    // where the display has it, otherwise slept to.
    if (replay != nullptr) {
      platform::FramePacer::WaitUntil(
          begin + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds)));
    } else {
      pacer.SetRates(app.TargetFrameRate(), window->VSync() ? window->RefreshRate() : 0);
      platform::FramePacer::WaitUntil(pacer.Next(Clock::now()));
    }
    // The frame time is the real one, from frame start to frame start, as the frame-time readout shows.
    const Clock::time_point now = Clock::now();
    seconds = std::min(std::chrono::duration<float>(now - last).count(), kLongestFrame);
    last = now;
  }
  host.GetInput().SetFrameObserver({});
  if (replay != nullptr && replay->Done()) platform::Log::Info("replay: every recorded frame played");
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
