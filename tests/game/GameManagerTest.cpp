/*
 * Takes the game manager through its phases and checks the state, the events its receivers hear
 * and the best distance it stores. Receivers write into one shared journal, and each check takes
 * the entries out, so it sees only what happened since the previous one. The list of receivers
 * fills when a run starts: one created before that is found by itself, a later one has to be added
 * by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/GameManager.h"
#include "game/GlobalValue.h"
#include "game/SceneNames.h"
#include "platform/core/Engine.h"
#include "support/TestWorld.h"

namespace rollway {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using State = GameManager::State;

/// A receiver that writes "label:Event" into a shared journal.
class JournalListener : public platform::Component, public IListener {
 public:
  JournalListener(std::vector<std::string>& journal, std::string label)
      : journal_(journal), label_(std::move(label)) {}
  void IPlay() override { Write("IPlay"); }
  void ISuccess() override { Write("ISuccess"); }
  void IPause() override { Write("IPause"); }
  void IUnPause() override { Write("IUnPause"); }
  void IGameOver() override { Write("IGameOver"); }
  void IOnRespawn() override { Write("IOnRespawn"); }
  void IOnStopMovingOn() override { Write("IOnStopMovingOn"); }
  void IOnStopMovingOff() override { Write("IOnStopMovingOff"); }

 private:
  // Writes the state next to the event, so "first:IPause@Pause" shows both who heard what and that
  // the state had changed by then.
  void Write(const char* event) {
    // The state is already set when a receiver hears the event.
    journal_.push_back(label_ + ":" + event + "@" + GameManager::StateName(GameManager::Instance->state));
  }
  std::vector<std::string>& journal_;
  std::string label_;
};

class GameManagerTest : public ::testing::Test {
 protected:
  // No frame is run after the load: the manager is in its slot as soon as the scene is there.
  GameManagerTest() {
    world.Engine().LoadScene(kPlayingScene);
    manager = GameManager::Instance.Get();
  }
  JournalListener& Listener(const std::string& label) {
    return world.Engine().CreateObject(label).Add<JournalListener>(journal, label);
  }
  // Hands the entries over and leaves the journal empty for the next check.
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  // Declared before the world, so that it outlives the listeners, which hold a reference to it.
  std::vector<std::string> journal;
  testing::TestWorld world;
  GameManager* manager = nullptr;
};

TEST_F(GameManagerTest, ASceneStartsInTheMenuWithItsSlotSet) {
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->state, State::Menu);
  EXPECT_THAT(manager->listeners, IsEmpty());
  EXPECT_EQ(manager->currentLevel, 0);
  EXPECT_EQ(manager->rateRotate, 15);
  EXPECT_EQ(manager->speedBallAllow, 15);
}

TEST_F(GameManagerTest, EachPhaseChangeSetsTheStateThenTellsEveryReceiverInOrder) {
  Listener("first");
  Listener("second");
  // Switched off before the start, so it is not gathered; an entry from it would break the exact
  // lists below.
  world.Engine().CreateObject("asleep").Add<JournalListener>(journal, "asleep").Owner().SetActive(false);

  manager->StartGame();
  EXPECT_THAT(Take(), ElementsAre("first:IPlay@Playing", "second:IPlay@Playing"));
  manager->Gamepause();
  EXPECT_THAT(Take(), ElementsAre("first:IPause@Pause", "second:IPause@Pause"));
  manager->UnPause();
  EXPECT_THAT(Take(), ElementsAre("first:IUnPause@Playing", "second:IUnPause@Playing"));
  manager->GameOver();
  EXPECT_THAT(Take(), ElementsAre("first:IGameOver@GameOver", "second:IGameOver@GameOver"));
  manager->Continue();
  EXPECT_THAT(Take(), ElementsAre("first:IOnRespawn@Playing", "second:IOnRespawn@Playing"));
}

TEST_F(GameManagerTest, AReceiverAddedAfterTheStartHearsOnlyLaterEventsAndOnlyOnce) {
  manager->StartGame();
  // The scene has receivers of its own, so the test compares with this count rather than with a
  // fixed number.
  const std::size_t atStart = manager->listeners.size();  // the scene's own receivers
  JournalListener& late = Listener("late");
  manager->AddListener(late);
  // The second call must leave the list as it is, or the pause would be heard twice.
  manager->AddListener(late);
  EXPECT_EQ(manager->listeners.size(), atStart + 1);
  manager->Gamepause();
  EXPECT_THAT(Take(), ElementsAre("late:IPause@Pause"));

  JournalListener& stranger = Listener("stranger");
  manager->RemoveListener(stranger);  // not in the list: nothing happens
  manager->RemoveListener(late);
  manager->UnPause();
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(GameManagerTest, FallingEndsTheRunOneSecondLater) {
  Listener("ear");
  manager->StartGame();
  Take();
  manager->BallFalling();
  EXPECT_EQ(manager->state, State::Falling);
  // The checks at 0.95 and 1.05 seconds bracket the delay of one second without resting on the
  // exact frame.
  world.Seconds(0.95);
  EXPECT_EQ(manager->state, State::Falling);
  EXPECT_THAT(Take(), IsEmpty());
  world.Seconds(0.1);
  EXPECT_EQ(manager->state, State::GameOver);
  EXPECT_THAT(Take(), ElementsAre("ear:IGameOver@GameOver"));
}

TEST_F(GameManagerTest, AnObstacleHitKeepsPlayingUntilTheDelayedGameOver) {
  manager->StartGame();
  // Unlike a fall, this leaves the state at Playing while the delay runs: still so after 0.9
  // seconds, over after 1.1.
  manager->GameOverDelay(1);
  world.Seconds(0.9);
  EXPECT_EQ(manager->state, State::Playing);
  world.Seconds(0.2);
  EXPECT_EQ(manager->state, State::GameOver);
}

TEST_F(GameManagerTest, ASecondGameOverChangesNothing) {
  Listener("ear");
  manager->StartGame();
  manager->ballDistance = 40;
  manager->GameOver();
  Take();
  // A distance of 90 would beat the stored 40, so the best would show it if the second call did
  // any of its work.
  manager->ballDistance = 90;
  manager->GameOver();
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_EQ(GlobalValue::BestDistance(), 40);
}

TEST_F(GameManagerTest, OnlyAStrictlyGreaterDistanceBecomesTheBest) {
  struct Case {
    int stored;
    int run;
    int best;
  };
  // A run equal to the best, 50 against 50, leaves it alone, 51 replaces it and 10 does not. In
  // the first case both are zero and nothing changes.
  for (const Case& c : {Case{0, 0, 0}, Case{50, 50, 50}, Case{50, 51, 51}, Case{50, 10, 50}}) {
    SCOPED_TRACE(::testing::Message() << "stored " << c.stored << ", run " << c.run);
    // Each case gets a new manager, as one that is already over ignores a further game over. The
    // fixture's own pointer is stale after this load, hence the reference taken from the slot.
    world.Engine().LoadScene(kPlayingScene);
    GameManager& fresh = *GameManager::Instance;
    GlobalValue::SetBestDistance(c.stored);
    fresh.StartGame();
    fresh.ballDistance = c.run;
    fresh.GameOver();
    EXPECT_EQ(GlobalValue::BestDistance(), c.best);
  }
}

TEST_F(GameManagerTest, ContinueSetsPlayingFromAnyState) {
  Listener("ear");
  manager->Continue();  // straight from the menu: no check of the state
  EXPECT_EQ(manager->state, State::Playing);
  EXPECT_THAT(Take(), IsEmpty());  // nobody registered yet: the list fills at the start
  manager->StartGame();
  // No time passes after this, so the delayed end of the fall cannot get in before Continue.
  manager->BallFalling();
  manager->Continue();
  EXPECT_EQ(manager->state, State::Playing);
  EXPECT_THAT(Take(), ElementsAre("ear:IPlay@Playing", "ear:IOnRespawn@Playing"));
}

TEST_F(GameManagerTest, AReloadGivesAFreshManagerAndTheOldSlotIsGone) {
  // A Ref turns false when its object is destroyed, which a plain pointer like the fixture's
  // cannot tell.
  platform::Ref<GameManager> old = GameManager::Instance;
  manager->StartGame();
  world.Engine().LoadScene(kPlayingScene);
  EXPECT_FALSE(old);
  ASSERT_TRUE(GameManager::Instance);
  EXPECT_EQ(GameManager::Instance->state, State::Menu);
}

}  // namespace
}  // namespace rollway
