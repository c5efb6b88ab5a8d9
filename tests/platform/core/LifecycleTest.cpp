#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "tests/platform/core/Recorder.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Recorder;

class LifecycleTest : public ::testing::Test {
 protected:
  LifecycleTest() { Log::SetEcho(false); }

  GameObject& Object(const std::string& name, Transform* parent = nullptr) {
    return engine.CreateObject(name, parent);
  }
  Recorder& Record(GameObject& object, const std::string& label) {
    return object.Add<Recorder>(journal, label);
  }
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
  Engine engine;
};

TEST_F(LifecycleTest, SceneObjectsAreAllBuiltBeforeTheFirstHookAndStartBeforeTheirFirstStep) {
  engine.RegisterScene({"Level", 0, {}, [this](Engine& e) {
                          GameObject& parent = e.CreateObject("parent");
                          Record(parent, "parent");
                          GameObject& child = e.CreateObject("child", &parent.GetTransform());
                          Record(child, "child");
                          journal.push_back("built");
                        }});
  engine.LoadScene("Level");
  EXPECT_THAT(Take(), ElementsAre("built", "parent:Create", "parent:Enable", "child:Create", "child:Enable"));

  engine.Frame(0.02f);  // exactly one physics step
  EXPECT_THAT(Take(), ElementsAre("parent:Start", "child:Start", "parent:Step", "child:Step", "parent:Frame",
                                  "child:Frame"));
}

TEST_F(LifecycleTest, ActivityChangesCallEnableAndDisableButCreateAndStartOnlyOnce) {
  GameObject& parent = Object("parent");
  GameObject& child = Object("child", &parent.GetTransform());
  Recorder& recorder = Record(child, "child");
  recorder.recordFrames = false;
  parent.SetActive(false);
  engine.Frame(0.01f);
  EXPECT_THAT(Take(), ElementsAre("child:Create", "child:Enable", "child:Disable"));

  child.SetActive(false);  // inactive under an inactive parent: nothing changes
  parent.SetActive(true);
  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_FALSE(child.ActiveInHierarchy());

  child.SetActive(true);
  engine.Frame(0.01f);
  EXPECT_THAT(Take(), ElementsAre("child:Enable", "child:Start"));

  recorder.SetEnabled(false);
  recorder.SetEnabled(true);
  parent.SetActive(false);
  parent.SetActive(true);
  engine.Frame(0.01f);
  EXPECT_THAT(Take(), ElementsAre("child:Disable", "child:Enable", "child:Disable", "child:Enable"));
}

TEST_F(LifecycleTest, AnObjectNeverActiveGetsNoHooksAtAll) {
  GameObject& object = Object("sleeper");
  object.SetActive(false);
  Record(object, "sleeper");
  engine.Frame(0.02f);
  engine.Destroy(object);
  engine.Frame(0.02f);
  EXPECT_THAT(Take(), IsEmpty());
}

TEST_F(LifecycleTest, ADisabledComponentIsCreatedButNotEnabledStartedOrUpdated) {
  GameObject& object = engine.CreateObject("object");
  object.SetActive(false);
  Recorder& recorder = Record(object, "r");
  recorder.SetEnabled(false);
  object.SetActive(true);
  engine.Frame(0.02f);
  EXPECT_THAT(Take(), ElementsAre("r:Create"));
  recorder.SetEnabled(true);
  engine.Frame(0.02f);
  EXPECT_THAT(Take(), ElementsAre("r:Enable", "r:Start", "r:Step", "r:Frame"));
}

/// Destroys its target from its frame hook and reports what it sees then.
class Destroyer : public Component {
 public:
  Ref<GameObject> target;
  bool sawTargetAfterAsking = false;

 protected:
  void OnFrame() override {
    if (!target) return;
    GetEngine().Destroy(*target);
    GetEngine().Destroy(*target);  // asking twice is harmless
    sawTargetAfterAsking = static_cast<bool>(target);
  }
};

TEST_F(LifecycleTest, DestructionIsCarriedOutAtTheEndOfTheFrameAndEmptiesReferences) {
  GameObject& victim = Object("victim");
  Record(victim, "victim").recordFrames = false;
  GameObject& child = Object("child", &victim.GetTransform());
  Record(child, "child").recordFrames = false;
  Ref<Recorder> childRecorder(child.Get<Recorder>());
  Destroyer& destroyer = Object("destroyer").Add<Destroyer>();
  engine.Frame(0.01f);
  Take();  // creation and start

  destroyer.target = victim;
  engine.Frame(0.01f);
  EXPECT_TRUE(destroyer.sawTargetAfterAsking);
  EXPECT_FALSE(destroyer.target);
  EXPECT_FALSE(childRecorder);
  EXPECT_THAT(Take(), ElementsAre("victim:Disable", "child:Disable", "victim:Destroy", "child:Destroy"));
  EXPECT_EQ(engine.FindObject("victim"), nullptr);
}

TEST_F(LifecycleTest, AnObjectOnItsWayOutNeitherStartsNorUpdates) {
  GameObject& doomed = Object("doomed");
  Record(doomed, "doomed");
  engine.Destroy(doomed);  // before its first frame, as a second copy of a kept object does
  engine.Frame(0.02f);
  EXPECT_THAT(Take(), ElementsAre("doomed:Create", "doomed:Enable", "doomed:Disable", "doomed:Destroy"));
}

TEST_F(LifecycleTest, ASingleComponentCanBeDestroyedAndItsSlotClears) {
  GameObject& object = Object("object");
  Recorder& recorder = Record(object, "r");
  recorder.recordFrames = false;
  Ref<Recorder> ref(recorder);
  engine.Frame(0.01f);
  Take();
  engine.Destroy(recorder);
  EXPECT_TRUE(ref);
  engine.Frame(0.01f);
  EXPECT_FALSE(ref);
  EXPECT_THAT(Take(), ElementsAre("r:Disable", "r:Destroy"));
  EXPECT_EQ(object.Get<Recorder>(), nullptr);
  EXPECT_TRUE(object.IsAlive());
}

/// Switches its own object off in its first frame.
class RetiresOwnObject : public Component {
 protected:
  void OnFrame() override { Owner().SetActive(false); }
};

/// Overrides no every-frame hook, so the frame soon stops offering it one.
class Inert : public Component {};

TEST_F(LifecycleTest, FrameHooksKeepTheirOrderAsComponentsComeAndGo) {
  GameObject& first = Object("first");
  first.Add<Inert>();
  Record(first, "a");
  GameObject& second = Object("second");
  second.Add<Inert>();
  Take();  // creation and enabling, as in the other tests
  engine.Frame(0.02f);
  EXPECT_THAT(Take(), ElementsAre("a:Start", "a:Step", "a:Frame"));

  // A component added later to an object made earlier takes its place in creation order.
  Record(second, "b");
  Record(first, "c");
  Take();
  engine.Frame(0.02f);
  EXPECT_THAT(Take(), ElementsAre("b:Start", "c:Start", "a:Step", "c:Step", "b:Step", "a:Frame", "c:Frame",
                                  "b:Frame"));

  // A hook that retires its object: the components after it on that object get no call.
  GameObject& third = Object("third");
  third.Add<RetiresOwnObject>();
  Record(third, "d");
  engine.Destroy(*first.Get<Recorder>());
  Take();
  engine.Frame(0.02f);
  EXPECT_THAT(Take(), ElementsAre("d:Start", "c:Step", "b:Step", "d:Step", "c:Frame", "b:Frame", "d:Disable",
                                  "a:Disable", "a:Destroy"));
  engine.Frame(0.02f);
  EXPECT_THAT(Take(), ElementsAre("c:Step", "b:Step", "c:Frame", "b:Frame"));

  // A copy of a template that adds to its root after making a child, made while the lists stand:
  // the root's hooks still come first, as its object was made first.
  const Template piece("Piece", [this](GameObject& root) {
    Record(root.GetEngine().CreateObject("part", &root.GetTransform()), "part");
    Record(root, "root");
  });
  engine.Instantiate(piece);
  Take();
  engine.Frame(0.02f);
  EXPECT_THAT(Take(), ElementsAre("root:Start", "part:Start", "c:Step", "b:Step", "root:Step", "part:Step",
                                  "c:Frame", "b:Frame", "root:Frame", "part:Frame"));
}

/// Counts its physics steps and leaves every other every-frame hook to the base.
class StepCounter : public Component {
 public:
  int steps = 0;

 protected:
  void OnPhysicsStep() override { ++steps; }
};

TEST_F(LifecycleTest, TheHooksAClassLeavesEmptyAreLearnedOnceForAllItsComponents) {
  StepCounter& first = Object("first").Add<StepCounter>();
  StepCounter& second = Object("second").Add<StepCounter>();
  engine.Frame(0.02f);
  const ClassInfo& counter = ClassRegistry::Ensure<StepCounter>();
  EXPECT_EQ(counter.EmptyHooks(), static_cast<std::uint8_t>(EveryFrameHook::Frame))
      << "the frame ran its base version; its step is its own";
  EXPECT_EQ(ClassRegistry::Ensure<Recorder>().EmptyHooks() & static_cast<std::uint8_t>(EveryFrameHook::Frame),
            0);

  // Made after the class is known, on an older object and on a new one: each still counts its steps.
  StepCounter& onOld = first.Owner().Add<StepCounter>();
  StepCounter& onNew = Object("third").Add<StepCounter>();
  engine.Frame(0.04f);
  EXPECT_EQ(first.steps, 3);
  EXPECT_EQ(second.steps, 3);
  EXPECT_EQ(onOld.steps, 2);
  EXPECT_EQ(onNew.steps, 2);
}

/// Wakes another object, and puts a third to sleep, in its frame.
class Switcher : public Component {
 public:
  GameObject* wake = nullptr;
  GameObject* sleep = nullptr;

 protected:
  void OnFrame() override {
    if (wake != nullptr) wake->SetActive(true);
    if (sleep != nullptr) sleep->SetActive(false);
  }
};

TEST_F(LifecycleTest, AnObjectWokenOrSentToSleepByAnEarlierHookKnowsItInTheSameFrame) {
  GameObject& switcher = Object("switcher");
  GameObject& sleeper = Object("sleeper");
  Record(sleeper, "s");
  GameObject& awake = Object("awake");
  Record(awake, "a");
  engine.Frame(0.02f);
  sleeper.SetActive(false);
  engine.Frame(0.02f);  // a frame with the sleeper out of every pass
  Take();

  Switcher& s = switcher.Add<Switcher>();
  s.wake = &sleeper;
  s.sleep = &awake;
  engine.Frame(0.02f);  // starts the switcher: it acts from this frame's pass
  EXPECT_THAT(Take(), ElementsAre("a:Step", "s:Enable", "a:Disable", "s:Frame"));
}

/// An interface a component implements beside its component part, so that its part lies away
/// from the component's own address.
struct Named {
  virtual ~Named() = default;
  virtual std::string Label() const = 0;
};
class NamedOne : public Component, public Named {
 public:
  std::string Label() const override { return "one"; }
};
class NamedTwo : public Inert, public Named {
 public:
  int padding = 0;
  std::string Label() const override { return "two"; }
};

TEST_F(LifecycleTest, ComponentsAreFoundByAnyTypeTheyAreAgainAndAgain) {
  GameObject& object = Object("object");
  object.Add<Inert>();
  object.Add<NamedTwo>();
  object.Add<NamedOne>();
  for (int ask = 0; ask < 2; ++ask) {  // the second answer comes from memory
    ASSERT_NE(object.Get<Named>(), nullptr);
    EXPECT_EQ(object.Get<Named>()->Label(), "two");
    EXPECT_EQ(object.Get<Inert>(), object.Get<Component>());
    EXPECT_EQ(object.Get<Recorder>(), nullptr);
    std::vector<std::string> labels;
    for (Named* named : object.GetAll<Named>()) labels.push_back(named->Label());
    EXPECT_THAT(labels, ElementsAre("two", "one"));
    EXPECT_EQ(engine.FindComponent<NamedOne>(), object.GetAll<Component>()[2]);
  }
}

/// Looks for a sibling component on a child at creation: it must already be there.
class FindsChildAtCreate : public Component {
 public:
  bool foundChild = false;

 protected:
  void OnCreate() override {
    Transform* child = GetTransform().FindChild("part");
    foundChild = child != nullptr && child->Owner().Get<Recorder>() != nullptr;
  }
};

TEST_F(LifecycleTest, ATemplateCopyIsCompleteBeforeItsHooksRunAndTakesItsPose) {
  const Template piece("Piece", [this](GameObject& root) {
    root.Add<FindsChildAtCreate>();
    GameObject& part = root.GetEngine().CreateObject("part", &root.GetTransform());
    part.GetTransform().SetLocalPosition({0, 0, 2});
    Record(part, "part").recordFrames = false;
  });
  GameObject& copy = engine.Instantiate(piece, {1, 2, 3}, glm::quat(1, 0, 0, 0));
  EXPECT_TRUE(copy.Get<FindsChildAtCreate>()->foundChild);
  EXPECT_EQ(copy.Name(), "Piece");
  EXPECT_EQ(copy.GetTransform().FindChild("part")->Position(), glm::vec3(1, 2, 5));
  GameObject& second = engine.Instantiate(piece, {0, 0, 0}, glm::quat(1, 0, 0, 0));
  EXPECT_NE(&second, &copy);
  EXPECT_EQ(engine.FindComponents<Recorder>().size(), 2u);
}

/// Looks for a component on an object built after its own, at creation.
class FindsLaterNeighbour : public Component {
 public:
  Recorder* found = nullptr;

 protected:
  void OnCreate() override { found = GetEngine().FindComponent<Recorder>(); }
};

TEST_F(LifecycleTest, ObjectsBuiltTogetherFindEachOtherFromTheirFirstHook) {
  engine.RegisterScene({"Level", 0, {}, [this](Engine& e) {
                          e.CreateObject("first").Add<FindsLaterNeighbour>();
                          Record(e.CreateObject("second"), "second");
                        }});
  engine.LoadScene("Level");
  EXPECT_NE(engine.FindComponent<FindsLaterNeighbour>()->found, nullptr);
}

TEST_F(LifecycleTest, FindingComponentsIsInCreationOrderAndSkipsInactiveUnlessAsked) {
  GameObject& a = Object("a");
  GameObject& b = Object("b");
  GameObject& c = Object("c");
  Recorder& ra = Record(a, "a");
  Recorder& rb = Record(b, "b");
  Recorder& rc = Record(c, "c");
  b.SetActive(false);
  EXPECT_THAT(engine.FindComponents<Recorder>(), ElementsAre(&ra, &rc));
  EXPECT_THAT(engine.FindComponents<Recorder>(Search::IncludeInactive), ElementsAre(&ra, &rb, &rc));
  EXPECT_EQ(engine.FindComponent<Recorder>(), &ra);
  EXPECT_EQ(engine.FindComponentByClass("Recorder"), &ra);
}

TEST_F(LifecycleTest, ObjectsAreFoundByPathAndTag) {
  GameObject& spawner = Object("Spawner");
  GameObject& start = Object("Start", &spawner.GetTransform());
  GameObject& end = Object("End", &start.GetTransform());
  end.SetTag("Path");
  EXPECT_EQ(engine.FindObject("Spawner/Start/End"), &end);
  EXPECT_EQ(engine.FindObject("Spawner/Nowhere"), nullptr);
  EXPECT_EQ(end.Path(), "Spawner/Start/End");
  EXPECT_THAT(engine.FindObjectsWithTag("Path"), ElementsAre(&end));
}

}  // namespace
}  // namespace platform
