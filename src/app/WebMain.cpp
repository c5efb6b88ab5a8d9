// The game in a browser's page (emscripten). The page (web/) mounts the store's folder on IndexedDB,
// downloads the program and its assets and calls main with the flags its address asks for
// (`?seed=5&autopilot&start&ads=fill=0`); from then on the browser owns the loop: one frame per
// animation frame, with nothing that blocks. The page reaches the game through the functions below
// (`rollway_*`), and hears from it through the `Module.rollway*` hooks it defines.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/Console.h"
#include "app/GameHost.h"
#include "app/Session.h"
#include "app/WindowRun.h"
#include "game/DevMode.h"
#include "game/GlobalValue.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/MotionFeed.h"
#include "platform/storage/Preferences.h"

namespace rollway {
namespace {

/// Where the page mounts IndexedDB, and where it puts the preloaded assets.
constexpr const char* kDataFolder = "/data";
constexpr const char* kAssetFolder = "/assets";
/// A stall longer than this (a tab in the background, a slow frame) is not played as game time.
constexpr double kLongestFrame = 0.25;

// The page's hook, if it has one; a page without hooks (a test harness) hears nothing.
EM_JS(void, TellPageHook, (const char* what, const char* detail), {
  if (Module.rollwayEvent) Module.rollwayEvent(UTF8ToString(what), UTF8ToString(detail));
});

void TellPage(const std::string& what, const std::string& detail) {
  TellPageHook(what.c_str(), detail.c_str());
}

/// The game as the page runs it.
struct Page {
  std::unique_ptr<Session> session;
  std::unique_ptr<WindowRun> window;
  std::unique_ptr<Console> console;
  platform::MotionFeed* motion = nullptr;
  double last = 0;  // when the last frame began, in seconds of the page's clock
  bool resumed = true;
  bool drewFirst = false;
  bool stopped = false;
  std::uint64_t syncs = 0;
};

Page* page = nullptr;

double PageSeconds() { return emscripten_get_now() / 1000.0; }

platform::Preferences* Store() { return page->session->GetEngine().GetPreferences(); }

/// The store's files are a copy in memory of what IndexedDB holds: whenever the store has made its
/// writes durable (a purchase, a pause, the end of a run), the page copies them out.
void FlushIfSynced() {
  platform::Preferences* store = Store();
  if (store == nullptr || store->SyncCount() == page->syncs) return;
  page->syncs = store->SyncCount();
  TellPage("flush", "");
}

void Stop(const std::string& what, const std::string& detail) {
  page->stopped = true;
  emscripten_cancel_main_loop();
  GlobalValue::SyncToDisk();
  FlushIfSynced();
  TellPage(what, detail);
}

void Frame() {
  if (page->stopped) return;
  const double now = PageSeconds();
  // The first frame, and the first after the page was hidden, have no previous one to measure from.
  const double seconds = page->resumed ? 1.0 / 60.0 : std::min(now - page->last, kLongestFrame);
  page->resumed = false;
  page->last = now;
  const bool goOn = page->window->Frame(static_cast<float>(seconds));
  if (!page->drewFirst) {
    page->drewFirst = true;
    TellPage("first-frame", fmt::format("{:.1f}", now * 1000.0));
  }
  FlushIfSynced();
  if (goOn) return;
  if (!page->window->Failed().empty()) {
    Stop("error", page->window->Failed() + ": reload the page");
  } else {
    Stop("ended", "");  // the game's exit button
  }
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "rollway: %s\n", message.c_str());
  TellPage("error", message);
  return 1;
}

}  // namespace
}  // namespace rollway

extern "C" {

/// The console's answer to `line`, as `rollway console` gives it (a block's lines joined by
/// newlines). The text lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* rollway_console(const char* line) {
  using rollway::page;
  static std::string answer;
  if (page == nullptr) {
    answer = "error: the game has not started";
    return answer.c_str();
  }
  if (!page->console) {
    // The console is a developer's tool and turns the developer's keys on; the player's page keeps
    // them as its address asked.
    const bool dev = rollway::DevMode::enabled;
    page->console = std::make_unique<rollway::Console>(*page->session);
    rollway::DevMode::enabled = dev;
  }
  answer = page->console->Execute(line != nullptr ? line : "");
  rollway::FlushIfSynced();
  return answer.c_str();
}

/// A `devicemotion` sample: the acceleration including gravity in m/s² (device axes, pointing
/// away from the earth) and the screen's orientation angle.
EMSCRIPTEN_KEEPALIVE void rollway_motion(float x, float y, float z, int screenAngle) {
  if (rollway::page == nullptr) return;
  rollway::page->motion->Feed({x, y, z}, platform::MotionFeed::FromScreenAngle(screenAngle));
}

/// The page was hidden (a tab switched, a phone locked): the game pauses as on losing the focus,
/// and the store is synced and copied out, since the page may never be shown again.
EMSCRIPTEN_KEEPALIVE void rollway_page_hidden() {
  using rollway::page;
  if (page == nullptr) return;
  page->session->Host().GetInput().NotifyFocusLost();
  rollway::GlobalValue::SyncToDisk();
  rollway::TellPage("flush", "");
  if (platform::Preferences* store = rollway::Store()) page->syncs = store->SyncCount();
}

/// The page is shown again: its first frame is measured afresh, not from before it was hidden.
EMSCRIPTEN_KEEPALIVE void rollway_page_shown() {
  if (rollway::page != nullptr) rollway::page->resumed = true;
}

}  // extern "C"

int main(int argc, char** argv) {
  using namespace rollway;
  // The page's preloaded assets are the only folder to look in.
  setenv("ROLLWAY_ASSET_DIR", kAssetFolder, 1);
  std::string error;
  const CommandLine line = CommandLine::Parse({argv + 1, argv + argc}, error);
  if (!error.empty()) return Fail(error);
  if (line.mode != CommandLine::Mode::Window || !line.replay.empty() || !line.record.empty() ||
      !line.dataDirectory.empty() || line.fullScreen)
    return Fail("the page takes only seed, autopilot, start and ads");

  Session::Options options;
  options.dataDirectory = kDataFolder;
  options.seed = line.seed ? *line.seed : static_cast<std::uint64_t>(emscripten_random() * 4294967296.0);
  options.realTime = true;
  options.adThread = false;
  options.opening = Session::Opening::Boot;
  options.beginRun = line.start;
  options.autopilot = line.autopilot;
  options.adSettings = line.adSettings;
  options.resetSettings = line.resetSettings;
  options.antialias = line.antialias;
  page = new Page();  // lives as long as the page: the browser calls its frames
  page->session = Session::Create(std::move(options), error);
  if (!page->session) return Fail(error);
  DevMode::enabled = line.dev;
  platform::Preferences* store = Store();
  if (store == nullptr || !store->IsPersistent()) {
    TellPage("store", store != nullptr && store->IsReadOnly()
                          ? "the saved progress can only be read here: changes will not be saved"
                          : "progress cannot be saved in this browser: changes will not be kept");
  }

  page->window = WindowRun::Open(*page->session, WindowRun::Options{}, error);
  if (!page->window) return Fail(fmt::format("cannot draw in the page: {}", error));
  // The device's motion as the page feeds it, after the window's sources: keys, a gamepad or a
  // finger that steers speak first while they are in use.
  page->motion = &page->session->Host().GetInput().AddTiltSource(std::make_unique<platform::MotionFeed>());
  if (store != nullptr) page->syncs = store->SyncCount();
  // Every animation frame, at the browser's own rate; main returns and the page lives on.
  emscripten_set_main_loop(Frame, 0, false);
  return 0;
}
