#include "app/WindowRun.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/CommandLine.h"
#include "app/GameHost.h"
#include "app/Product.h"
#include "app/Session.h"
#include "assets/IconFactory.h"
#include "platform/app/AppServices.h"
#include "platform/app/FramePacer.h"
#include "platform/app/SdlAppBackend.h"
#include "platform/app/Window.h"
#include "platform/audio/Audio.h"
#include "platform/audio/MixerAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/SdlAccelerometer.h"
#include "platform/input/SdlEventPump.h"
#include "platform/input/TiltEmulator.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"

namespace rollway {
namespace {

constexpr float kScreenshotFrame = 1.0f / 60.0f;
/// A stall longer than this (the window dragged, the machine asleep) is not played as game time.
constexpr float kLongestFrame = 0.25f;

void Fail(const std::string& message) { std::fprintf(stderr, "rollway: %s\n", message.c_str()); }

/// The window, its renderer (added to the engine) and the application services on it. Null, with
/// `error` saying why, when any of them cannot be made.
platform::Renderer* OpenDisplay(GameHost& host, const platform::WindowOptions& windowOptions,
                                const platform::RendererOptions& rendererOptions,
                                std::shared_ptr<platform::Window>& window, std::string& error) {
  window = platform::Window::Open(windowOptions, error);
  if (!window) {
    error = fmt::format("cannot open the window: {}", error);
    return nullptr;
  }
  platform::Log::Info(fmt::format("window: {}", window->ContextDescription()));
  std::unique_ptr<platform::Renderer> renderer =
      platform::Renderer::Create(host.GetEngine(), window, rendererOptions, error);
  if (!renderer) {
    error = fmt::format("cannot draw: {}", error);
    return nullptr;
  }
  host.GetApp().SetBackend(std::make_unique<platform::SdlAppBackend>(window));
  return &host.GetEngine().AddSystem(std::move(renderer));
}

}  // namespace

std::unique_ptr<WindowRun> WindowRun::Open(Session& session, const Options& options, std::string& error) {
  std::unique_ptr<WindowRun> run(new WindowRun(session));
  GameHost& host = session.Host();
  if (session.Replaying()) {
    run->replayPump_ = std::make_unique<platform::SdlEventPump>();
    run->pump_ = run->replayPump_.get();
  } else {
    // The devices join the input before SDL's video starts (the accelerometer must turn off SDL's
    // accelerometer-as-joystick first). The autopilot, already there, stays first.
    platform::Input& input = host.GetInput();
    run->pump_ = &input.AddEventSource(std::make_unique<platform::SdlEventPump>());
    input.AddTiltSource(std::make_unique<platform::SdlAccelerometer>());
    input.AddTiltSource(std::make_unique<platform::TiltEmulator>());
  }
  platform::WindowOptions windowOptions;
  windowOptions.title = Product::kName;
  windowOptions.fullScreen = options.fullScreen;
  run->renderer_ = OpenDisplay(host, windowOptions, platform::RendererOptions{}, run->window_, error);
  if (run->renderer_ == nullptr) return nullptr;
  run->window_->SetIcon(IconFactory::Icon(64));
  // Sound on the device, before any scene starts its music; where there is no device, Open says why
  // and the game stays on the recording backend.
  if (auto mixer = platform::MixerAudioBackend::Open()) host.GetAudio().SetBackend(std::move(mixer));
  return run;
}

WindowRun::WindowRun(Session& session) : session_(session) {}

WindowRun::~WindowRun() = default;

bool WindowRun::Frame(float seconds) {
  if (replayPump_) replayPump_->Pump(scratch_);
  lastSeconds_ = session_.Advance(seconds);
  if (renderer_->ContextLost()) {
    failed_ = "the OpenGL ES context was lost";
    return false;
  }
  if (pump_->TakeFullScreenToggle()) {
    window_->SetFullScreen(!window_->FullScreen());
    platform::Log::Info(fmt::format("window: full screen {}", window_->FullScreen() ? "on" : "off"));
  }
  if (pump_->QuitRequested()) session_.Quit();
  return !session_.Ended();
}

int WindowRun::Play(Session& session, const CommandLine& line) {
  std::string error;
  std::unique_ptr<WindowRun> run = Open(session, Options{line.fullScreen}, error);
  if (!run) {
    Fail(error);
    return 1;
  }
  platform::AppServices& app = session.Host().GetApp();
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  float seconds = 1.0f / 60.0f;  // the first frame has no previous one to measure from
  platform::FramePacer pacer;
  for (;;) {
    const Clock::time_point begin = Clock::now();
    const bool goOn = run->Frame(seconds);
    if (!run->Failed().empty()) {
      Fail(run->Failed());
      return 1;
    }
    if (!goOn) break;
    // Aim for the target frame rate (a replay: its frames' own lengths): held by vertical sync
    // where the display has it, otherwise slept to.
    if (session.Replaying()) {
      platform::FramePacer::WaitUntil(begin + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(run->LastFrameSeconds())));
    } else {
      pacer.SetRates(app.TargetFrameRate(), run->GetWindow().VSync() ? run->GetWindow().RefreshRate() : 0);
      platform::FramePacer::WaitUntil(pacer.Next(Clock::now()));
    }
    // The frame time is the real one, from frame start to frame start, as the frame-time readout shows.
    const Clock::time_point now = Clock::now();
    seconds = std::min(std::chrono::duration<float>(now - last).count(), kLongestFrame);
    last = now;
  }
  if (session.Replaying() && session.Ended() != Session::Ending::Quit)
    platform::Log::Info("replay: every recorded frame played");
  return 0;
}

int WindowRun::Screenshot(Session& session, const CommandLine& line) {
  // Fail before playing rather than after: the path must be one a picture may be written to.
  std::string error;
  if (!platform::Image::CheckTarget(line.screenshot, error)) {
    Fail(error);
    return 1;
  }
  platform::WindowOptions windowOptions;
  windowOptions.title = Product::kName;
  windowOptions.offscreen = true;
  windowOptions.vsync = false;
  platform::RendererOptions rendererOptions;
  rendererOptions.present = false;
  std::shared_ptr<platform::Window> window;
  platform::Renderer* renderer = OpenDisplay(session.Host(), windowOptions, rendererOptions, window, error);
  if (renderer == nullptr) {
    Fail(error);
    return 1;
  }
  // Only the last frame is drawn: the frames before it change nothing that drawing would keep.
  const long frames = std::max(1L, std::lround(line.at / kScreenshotFrame));
  renderer->SetDrawing(false);
  for (long frame = 1; frame <= frames; ++frame) {
    if (frame == frames) renderer->SetDrawing(true);
    session.Advance(kScreenshotFrame);
  }
  if (renderer->ContextLost()) {
    Fail("the OpenGL ES context was lost");
    return 1;
  }
  if (!renderer->SaveScreenshot(line.screenshot, error)) {
    Fail(error);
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
