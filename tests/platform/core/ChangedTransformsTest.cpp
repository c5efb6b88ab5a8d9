#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/ChangedTransforms.h"
#include "platform/core/Engine.h"

namespace platform {
namespace {

// Public: the table of changes below reaches the scene from outside the test's own body.
class ChangedTransformsTest : public ::testing::Test {
 public:
  // A piece with a box below a middle object, and a ball beside it; the box and the ball are watched.
  ChangedTransformsTest() {
    piece = &engine.CreateObject("piece").GetTransform();
    middle = &engine.CreateObject("middle", piece).GetTransform();
    box = &engine.CreateObject("box", middle).GetTransform();
    ball = &engine.CreateObject("ball").GetTransform();
    list.Watch(*box);
    list.Watch(*ball);
  }

  /// The names of the transforms taken, in order ("-" for one that died or stopped being watched).
  std::vector<std::string> Taken() {
    std::vector<std::string> names;
    for (const Transform* t : list.Take()) names.push_back(t != nullptr ? t->Owner().Name() : "-");
    return names;
  }

  Engine engine;
  ChangedTransforms list;
  Transform* piece = nullptr;
  Transform* middle = nullptr;
  Transform* box = nullptr;
  Transform* ball = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(ChangedTransformsTest, ListsAWatchedTransformOnceForEveryKindOfChangeUpItsChain) {
  EXPECT_EQ(Taken(), Names{});
  struct Case {
    const char* what;
    void (*change)(ChangedTransformsTest& t);
    Names expected;
  };
  const Case cases[] = {
      {"own move, twice",
       [](auto& t) {
         t.ball->SetPosition({1, 0, 0});
         t.ball->SetPosition({2, 0, 0});
       },
       {"ball"}},
      {"grandparent moves",
       [](auto& t) {
         t.piece->SetPosition({0, 0, 5});
       },
       {"box"}},
      {"parent turns",
       [](auto& t) {
         t.middle->SetLocalEulerAngles({0, 90, 0});
       },
       {"box"}},
      {"parent scales",
       [](auto& t) {
         t.middle->SetLocalScale({2, 2, 2});
       },
       {"box"}},
      {"an unwatched object moves",
       [](auto& t) {
         t.engine.CreateObject("other", t.piece).GetTransform().SetPosition({1, 1, 1});
       },
       {}},
      {"reparented under the ball", [](auto& t) { t.box->SetParent(t.ball); }, {"box"}},
      {"its new parent moves",
       [](auto& t) {
         t.ball->SetPosition({0, 1, 0});
       },
       {"ball", "box"}},
      {"its old grandparent moves",
       [](auto& t) {
         t.piece->SetPosition({0, 0, 9});
       },
       {}},
      {"its old parent goes under the ball", [](auto& t) { t.middle->SetParent(t.ball, false); }, {}},
      {"the ball moves both",
       [](auto& t) {
         t.ball->Translate({1, 0, 0});
       },
       {"ball", "box"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(*this);
    EXPECT_EQ(Taken(), c.expected);
    EXPECT_EQ(Taken(), Names{});  // taken: nothing new
  }
}

TEST_F(ChangedTransformsTest, WatchesAreCountedAndADeadTransformLeavesTheList) {
  list.Watch(*box);
  list.Unwatch(*box);
  piece->SetPosition({1, 0, 0});
  EXPECT_EQ(Taken(), Names{"box"});  // one watch is left
  list.Unwatch(*box);
  EXPECT_FALSE(list.Watches(*box));
  piece->SetPosition({2, 0, 0});
  EXPECT_EQ(Taken(), Names{});

  // Listed, then destroyed before the take: it is gone from the list, and from an answer being read.
  ball->SetPosition({3, 0, 0});
  engine.Destroy(ball->Owner());
  engine.Frame(0.02f);
  EXPECT_EQ(Taken(), Names{});
  list.Watch(*box);
  box->SetPosition({0, 0, 1});
  const std::vector<Transform*>& taken = list.Take();
  ASSERT_EQ(taken.size(), 1u);
  list.Unwatch(*box);
  EXPECT_EQ(taken[0], nullptr);
}

TEST_F(ChangedTransformsTest, AListThatDiesFirstLeavesItsTransformsFreeToChange) {
  auto early = std::make_unique<ChangedTransforms>();
  early->Watch(*box);
  early->Watch(*piece);
  piece->SetPosition({1, 0, 0});
  early.reset();
  piece->SetPosition({2, 0, 0});
  box->SetPosition({0, 1, 0});
  EXPECT_EQ(Taken(), Names{"box"});  // the other list still hears of its own
}

}  // namespace
}  // namespace platform
