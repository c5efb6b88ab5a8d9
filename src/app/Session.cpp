/*
 * Sets up a session, plays it one frame per call and decides when it is over. Create does the
 * setup in a fixed order, because the store must exist before settings are reset, progress
 * restored or a recording started from it. After that, Advance is the only driver: it opens the
 * first scene once, runs the engine, tells the observers, begins a due run, then looks for a run's
 * beginning and for the end. The ending is written once and later causes do not replace it.
 */
#include "app/Session.h"

#include <algorithm>

#include "app/GameHost.h"
#include "app/ReplayFile.h"
#include "app/SessionObserver.h"
#include "ball/Autopilot.h"
#include "game/GameManager.h"
#include "game/GlobalValue.h"
#include "game/SceneNames.h"
#include "game/Settings.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/app/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ScratchFolder.h"
#include "platform/input/Input.h"
#include "platform/input/InputReplay.h"
#include "platform/render/RenderSettings.h"
#include "platform/storage/Preferences.h"
#include "ui/MenuManager.h"

namespace rollway {

const char* Session::EndingName(Ending ending) {
  switch (ending) {
    case Ending::GameOver:
      return "gameover";
    case Ending::Time:
      return "time";
    case Ending::Quit:
      return "quit";
  }
  return "quit";
}

Session::Session(Options options) : options_(std::move(options)) {}

std::unique_ptr<Session> Session::Create(Options options, std::string& error) {
  std::unique_ptr<Session> session(new Session(std::move(options)));
  Options& o = session->options_;
  if (o.replay) {
    // The replayed session starts from the progress the recorded one started from, in a store of
    // its own: it neither reads nor changes the player's.
    session->replayStore_ = std::make_unique<platform::ScratchFolder>();
    if (session->replayStore_->Path().empty()) {
      error = "no temporary folder for the replay's store";
      return nullptr;
    }
    o.dataDirectory = session->replayStore_->Path();
    o.seed = ReplayFile::Seed(*o.replay);
    o.opening = ReplayFile::OpensAtBoot(*o.replay) ? Opening::Boot : Opening::Playing;
    o.beginRun = false;  // the recording's mark says where
    o.autopilot = false;
    o.endAtGameOver = false;
    o.seconds = std::numeric_limits<double>::infinity();
    o.record = false;
    // Read here because the recording is moved into the input source further down, after which it
    // can no longer be asked.
    session->replayEnding_ = ReplayFile::Ends(*o.replay);
  }
  session->host_ =
      std::make_unique<GameHost>(GameHost::Options{o.dataDirectory, o.seed, o.realTime, o.adThread});
  GameHost& host = *session->host_;
  if (!o.adSettings.empty()) {
    std::string refused;
    if (!host.GetAds().Settings().Apply(o.adSettings, refused)) {
      error = "ads: " + refused;
      return nullptr;
    }
  }
  platform::Preferences* store = host.GetEngine().GetPreferences();
  if (o.resetSettings) {
    if (store == nullptr || !Settings::ResetAll(*store)) {
      error = "the settings could not be reset";
      return nullptr;
    }
    // As the settings panel does: the player asked for it, so it is on the disk before play.
    GlobalValue::SyncToDisk();
  }
  if (o.antialias) host.GetRenderSettings().SetAntialiasing(o.antialias);
  platform::Input& input = host.GetInput();
  if (o.replay) {
    // Comes after any settings reset, so the recorded progress is what the game finds, and before
    // the move on the next line empties the recording.
    if (store != nullptr) ReplayFile::RestoreStore(*o.replay, *store);
    session->replay_ = &input.AddEventSource(std::make_unique<platform::InputReplay>(std::move(*o.replay)));
    // A moved-from optional still tests as full, so it is cleared explicitly.
    o.replay.reset();
  }
  host.GetAutopilot().enabled = o.autopilot;
  if (o.record) {
    session->recording_ = std::make_unique<platform::InputRecording>(ReplayFile::Begin(
        o.seed, o.opening == Opening::Boot ? ReplayFile::kOpensAtBoot : ReplayFile::kOpensAtPlaying));
    if (store != nullptr) ReplayFile::KeepStore(*store, *session->recording_);
    ReplayFile::RecordFrames(input, host.GetEngine(), session->recording_.get());
  }
  session->beginPending_ = o.beginRun;
  return session;
}

Session::~Session() {
  // The recording is declared after the host and so destroyed before it; dropping the frame
  // observer first keeps the input from holding a pointer to a dead recording. The host is null
  // when Create gave up before making it.
  if (host_) host_->GetInput().SetFrameObserver({});
}

platform::Engine& Session::GetEngine() { return host_->GetEngine(); }
const platform::Engine& Session::GetEngine() const { return host_->GetEngine(); }

void Session::Open() {
  opened_ = true;
  platform::Engine& engine = GetEngine();
  switch (options_.opening) {
    case Opening::Nothing:
      break;
    case Opening::Boot:
      if (engine.FindScene(kBootSceneIndex) != nullptr) {
        engine.LoadScene(kBootSceneIndex);
        break;
      }
      [[fallthrough]];
    case Opening::Playing:
      engine.LoadScene(kPlayingScene);
      break;
  }
}

float Session::Advance(float seconds) {
  if (!opened_) Open();
  // Once the recorded frames have run out, the caller's own length is used again.
  if (replay_ != nullptr && !replay_->Done()) seconds = replay_->Next().seconds;
  GameManager* before = GameManager::Instance.Get();
  GetEngine().Frame(seconds);
  ++frames_;
  // Iterates over a copy, so an observer may add or remove observers while being told without
  // invalidating the loop.
  for (SessionObserver* observer : std::vector<SessionObserver*>(observers_)) observer->FrameEnded(*this);
  // The run begins after a frame, as a tap on Play would have it begin in the next one: a recorded
  // run's mark sits on the frame after which it began.
  if (beginPending_ && before != nullptr && GameManager::Instance.Get() == before) {
    beginPending_ = false;
    BeginRun();
    ReplayFile::MarkRunBegan(recording_.get());
  }
  // A replay has `beginRun` off, so only the recorded mark reaches this call and a run is not
  // begun twice.
  if (replay_ != nullptr && replay_->Last() != nullptr &&
      (replay_->Last()->marks & ReplayFile::kRunBegan) != 0)
    BeginRun();
  // Must precede LookForEnd, which measures the time limit from the `runBeganAt_` set here.
  WatchForRun();
  LookForEnd();
  return seconds;
}

void Session::BeginRun() {
  // As a player's tap on the start menu's Play: the click, the run, the HUD, the interstitial.
  if (!MenuManager::Instance) {
    platform::Log::Error("session: no start menu to begin the run from");
    return;
  }
  MenuManager::Instance->Play();
}

void Session::WatchForRun() {
  GameManager* manager = GameManager::Instance.Get();
  if (manager == nullptr) return;
  const bool inMenu = manager->state == GameManager::State::Menu;
  // True on leaving the menu, or when a different manager is first seen already past it. Menu,
  // Playing, Playing gives false, true, false; a game over under the same manager does not count
  // as a new run.
  const bool began = !inMenu && (watched_.Get() != manager || watchedInMenu_);
  watched_ = manager;
  watchedInMenu_ = inMenu;
  if (!began) return;
  // Later runs still reach the observers but leave the start time alone, so the time limit spans
  // all runs of the session.
  if (!runBegan_) {
    runBegan_ = true;
    runBeganAt_ = GetEngine().Time().GameTime();
  }
  for (SessionObserver* observer : std::vector<SessionObserver*>(observers_)) observer->RunBegan(*this);
}

// The order sets the priority: a quit request wins over everything, a replay ends only by running
// out of frames, and the game-over and time limits apply only once a run has begun.
void Session::LookForEnd() {
  if (ending_) return;
  const platform::AppServices& app = host_->GetApp();
  if (app.QuitRequested()) {
    ending_ = Ending::Quit;
  } else if (replay_ != nullptr) {
    if (replay_->Done()) ending_ = replayEnding_.value_or(Ending::Quit);
  } else if (runBegan_) {
    GameManager* manager = GameManager::Instance.Get();
    if (options_.endAtGameOver && (manager == nullptr || manager->state == GameManager::State::GameOver)) {
      ending_ = Ending::GameOver;
    } else if (GetEngine().Time().GameTime() - runBeganAt_ + 1e-6 >= options_.seconds) {
      ending_ = Ending::Time;
    }
  }
}

void Session::Quit() {
  if (!ending_) ending_ = Ending::Quit;
}

void Session::AddObserver(SessionObserver& observer) { observers_.push_back(&observer); }

void Session::RemoveObserver(SessionObserver& observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), &observer), observers_.end());
}

bool Session::SaveRecording(const std::filesystem::path& file, std::string& error) {
  if (!recording_) {
    error = "nothing was recorded";
    return false;
  }
  // A session saved while still going on is written as ended by quitting.
  ReplayFile::SetEnds(*recording_, ending_.value_or(Ending::Quit));
  return recording_->Save(file, error);
}

}  // namespace rollway
