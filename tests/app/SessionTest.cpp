#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameHost.h"
#include "app/HeadlessRun.h"
#include "app/ReplayFile.h"
#include "app/RunStats.h"
#include "app/Session.h"
#include "game/GameManager.h"
#include "game/GlobalValue.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/app/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ScratchFolder.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "ui/MenuManager.h"

namespace rollway {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;

class SessionTest : public ::testing::Test {
 public:
  SessionTest() {
    GlobalValue::restartAndStartGameImmediately = false;
    platform::Log::SetEcho(false);
    platform::Log::ClearCaptured();
  }

  std::unique_ptr<Session> OpenSession(Session::Options options) {
    if (options.dataDirectory.empty()) options.dataDirectory = data.Path();
    std::string error;
    auto session = Session::Create(std::move(options), error);
    EXPECT_NE(session, nullptr) << error;
    return session;
  }
  static void AdvanceUntil(Session& session, const std::function<bool()>& done, int most = 3600) {
    for (int frame = 0; frame < most && !done() && !session.Ended(); ++frame) session.Advance(1.0f / 60);
  }
  /// The answers to the interstitial's shows since the last call.
  static std::vector<std::string> InterstitialShows(Session& session) {
    std::vector<std::string> answers;
    for (const auto& show : session.Host().GetAds().TakeShows())
      if (show.target == platform::AdTarget::Interstitial)
        answers.push_back(platform::AdShowAnswerName(show.answer));
    return answers;
  }

  platform::ScratchFolder data;
};

/// A headless run is begun as a player's tap on Play begins one: the click, the run, the HUD in
/// place of the start menu, and an interstitial shown. The ad stops game time until it ends by
/// itself; told to keep an ad on the screen for no time, the ad is still shown and game time goes on.
TEST_F(SessionTest, AHeadlessRunBeginsAsThePlayersTapOnPlayDoes) {
  struct Case {
    const char* ads;
    bool covered;
  };
  for (const Case& c : {Case{"", true}, Case{"interstitial.show=0", false}}) {
    SCOPED_TRACE(c.ads);
    Session::Options options;
    options.adSettings = c.ads;
    auto session = OpenSession(HeadlessRun::SessionOptions(30, std::move(options)));
    ASSERT_NE(session, nullptr);
    AdvanceUntil(*session, [&] { return session->RunHasBegun(); });
    ASSERT_TRUE(session->RunHasBegun());
    EXPECT_EQ(session->Frames(), 1) << "the run begins after the scene's first whole frame";
    EXPECT_EQ(GameManager::Instance->state, GameManager::State::Playing);
    EXPECT_TRUE(MenuManager::Instance->UI->ActiveSelf());
    EXPECT_FALSE(MenuManager::Instance->StartMenu->ActiveSelf());
    std::vector<std::string> said;
    for (const platform::LogLine& line : platform::Log::TakeLines()) said.push_back(line.text);
    EXPECT_THAT(said, Contains("Click"));

    const double gameTime = session->GetEngine().Time().GameTime();
    bool covered = false;
    for (int frame = 0; frame < 120; ++frame) {
      session->Advance(1.0f / 60);
      covered = covered || session->GetEngine().Held();
    }
    EXPECT_THAT(InterstitialShows(*session), Contains("shown"));
    EXPECT_EQ(covered, c.covered);
    if (c.covered) {
      EXPECT_LT(session->GetEngine().Time().GameTime() - gameTime, 1.0)
          << "game time stands still under the ad";
      AdvanceUntil(*session, [&] { return !session->GetEngine().Held(); });
      EXPECT_FALSE(session->GetEngine().Held()) << "the ad ends by itself";
    } else {
      EXPECT_NEAR(session->GetEngine().Time().GameTime() - gameTime, 2.0, 1e-3);
    }
  }
}

/// Each end a session can be given ends it, and only that end: a game over, the game seconds, the
/// game's own quit, the host's quit; with none given, the session goes on.
TEST_F(SessionTest, ASessionEndsWhereItWasToldToAndNowhereElse) {
  struct Case {
    const char* what;
    bool endAtGameOver;
    double seconds;
    std::function<void(Session&)> act;  // once the run has begun
    std::optional<Session::Ending> ending;
  };
  const auto gameOver = [](Session&) { GameManager::Instance->GameOver(); };
  const Case cases[] = {
      {"game over, to end at one", true, 600, gameOver, Session::Ending::GameOver},
      {"game over, to go on after it", false, 600, gameOver, std::nullopt},
      {"the game's exit", false, 600, [](Session& s) { s.Host().GetApp().Quit(); }, Session::Ending::Quit},
      {"the host's quit", false, 600, [](Session& s) { s.Quit(); }, Session::Ending::Quit},
      {"two game seconds", true, 2, [](Session&) {}, Session::Ending::Time},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session::Options options;
    options.opening = Session::Opening::Playing;
    options.beginRun = true;
    options.endAtGameOver = c.endAtGameOver;
    options.seconds = c.seconds;
    options.adSettings = "interstitial.fill=0";
    auto session = OpenSession(std::move(options));
    ASSERT_NE(session, nullptr);
    AdvanceUntil(*session, [&] { return session->RunHasBegun(); });
    c.act(*session);
    for (int frame = 0; frame < 180 && !session->Ended(); ++frame) session->Advance(1.0f / 60);
    EXPECT_EQ(session->Ended(), c.ending);
    if (c.ending == Session::Ending::Time) {
      EXPECT_NEAR(session->GetEngine().Time().GameTime() - session->RunBeganAt(), 2.0, 1e-3);
    }
  }
}

/// The shown button that does `action`, or null.
platform::Button* ShownButton(Session& session, std::string_view action) {
  platform::UiSystem& ui = session.Host().GetUi();
  ui.LayOut(ui.CurrentScreenSize());
  for (const platform::UiSystem::Entry& entry : ui.Entries()) {
    auto* button = dynamic_cast<platform::Button*>(entry.widget);
    if (button != nullptr && button->action == action && button->Owner().ActiveInHierarchy()) return button;
  }
  return nullptr;
}

/// Presses and lets go of the shown button that does `action` through the input, as a finger would.
void Tap(Session& session, std::string_view action) {
  platform::Button* button = ShownButton(session, action);
  ASSERT_NE(button, nullptr) << action;
  const glm::vec2 at = button->ScreenRect().Center() / glm::vec2(session.Host().GetUi().CurrentScreenSize());
  for (auto phase : {platform::PointerEvent::Phase::Down, platform::PointerEvent::Phase::Up}) {
    session.Host().GetInput().PushPointerEvent({phase, at});
    session.Advance(1.0f / 60);
  }
}

/// Presses and lets go of the start menu's Play.
void TapPlay(Session& session) { Tap(session, "MenuManager.Play"); }

/// Plays a session as the window plays one, recorded into `file`: from the boot scene, its run begun
/// by a tap on Play, then `play` (through the input only, so that the recording holds it), then
/// closed. Gives the session's summary as it ended.
template <typename Play>
RunStats::Summary PlayWindowSession(SessionTest& test, const std::filesystem::path& file, Play play) {
  Session::Options options;
  options.opening = Session::Opening::Boot;
  options.autopilot = true;
  options.record = true;
  auto session = test.OpenSession(std::move(options));
  if (session == nullptr) return {};
  RunStats stats(*session);
  SessionTest::AdvanceUntil(*session, [] { return MenuManager::Instance && GameManager::Instance; });
  session->Advance(1.0f / 60);
  TapPlay(*session);
  EXPECT_TRUE(session->RunHasBegun());
  play(*session, stats);
  session->Quit();
  std::string error;
  EXPECT_TRUE(session->SaveRecording(file, error)) << error;
  return stats.Summarize();
}

/// The headless summary of the recording in `file`.
RunStats::Summary Replay(SessionTest& test, const std::filesystem::path& file) {
  std::string error;
  Session::Options options;
  options.replay = ReplayFile::Load(file, error);
  EXPECT_TRUE(options.replay) << error;
  if (!options.replay) return {};
  auto replay = test.OpenSession(std::move(options));
  return replay != nullptr ? HeadlessRun::Play(*replay) : RunStats::Summary{};
}

/// A session as the window plays one, closed some time into its run, played back without a display:
/// the replay's figures are the session's own, counted from the tap on.
TEST_F(SessionTest, AReplayOfAWindowsSessionCountsWhatTheSessionDid) {
  const std::filesystem::path file = data.Path() / "window.replay";
  const RunStats::Summary played = PlayWindowSession(*this, file, [](Session& session, RunStats&) {
    for (int frame = 0; frame < 1800; ++frame) session.Advance(1.0f / 60);
  });
  ASSERT_GT(played.distance, 50);
  ASSERT_GT(played.gameSeconds, 20);

  const RunStats::Summary replayed = Replay(*this, file);
  EXPECT_EQ(replayed.end, "quit");
  EXPECT_EQ(replayed.distance, played.distance);
  EXPECT_EQ(replayed.gates, played.gates);
  EXPECT_EQ(replayed.level, played.level);
  EXPECT_EQ(replayed.diamonds, played.diamonds);
  EXPECT_EQ(replayed.falls, played.falls);
  EXPECT_EQ(replayed.frames, played.frames);
  EXPECT_DOUBLE_EQ(replayed.gameSeconds, played.gameSeconds);
}

/// A run ended, then left for the menu (its scene loaded again, a fresh game manager at 0): the
/// session's summary still gives the run's own distance, level and end, and so does its replay.
TEST_F(SessionTest, ARunLeftForTheMenuKeepsItsFiguresInTheSummary) {
  const std::filesystem::path file = data.Path() / "menu.replay";
  RunStats::Summary atGameOver;
  const RunStats::Summary played = PlayWindowSession(*this, file, [&](Session& session, RunStats& stats) {
    // The autopilot plays on, unshielded, until an obstacle ends the run; the continue prompt runs
    // out and the game-over card's MENU goes back to the start menu, each through the input.
    SessionTest::AdvanceUntil(
        session, [] { return GameManager::Instance->state == GameManager::State::GameOver; }, 60 * 240);
    ASSERT_EQ(GameManager::Instance->state, GameManager::State::GameOver);
    atGameOver = stats.Summarize();
    SessionTest::AdvanceUntil(
        session, [&] { return ShownButton(session, "PauseMenu.QuitToMenu") != nullptr; }, 60 * 30);
    const GameManager* over = GameManager::Instance.Get();
    Tap(session, "PauseMenu.QuitToMenu");
    SessionTest::AdvanceUntil(
        session, [over] { return GameManager::Instance && GameManager::Instance.Get() != over; });
    for (int frame = 0; frame < 30; ++frame) session.Advance(1.0f / 60);
    ASSERT_EQ(GameManager::Instance->state, GameManager::State::Menu);
    ASSERT_EQ(GameManager::Instance->ballDistance, 0) << "the menu's game manager is a fresh one";
  });
  ASSERT_GT(atGameOver.distance, 100);
  ASSERT_GE(atGameOver.level, 1);
  EXPECT_EQ(played.end, "quit");
  EXPECT_EQ(played.distance, atGameOver.distance);
  EXPECT_EQ(played.level, atGameOver.level);
  EXPECT_EQ(played.piecesCreated, atGameOver.piecesCreated);
  EXPECT_EQ(played.endedBy, atGameOver.endedBy);
  EXPECT_EQ(played.endCause, "obstacle") << "the run's end, not the session's";

  const RunStats::Summary replayed = Replay(*this, file);
  EXPECT_EQ(replayed.distance, played.distance);
  EXPECT_EQ(replayed.level, played.level);
  EXPECT_EQ(replayed.gates, played.gates);
  EXPECT_EQ(replayed.endCause, played.endCause);
}

}  // namespace
}  // namespace rollway
