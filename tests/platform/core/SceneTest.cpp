/*
 * Loads scenes into an engine stepped by hand and checks what is torn down, kept and built, and in
 * which order. Preparation steps and Recorder hooks write into one journal, so their relative
 * order can be compared. A direct load takes effect within the call, one asked for during a frame
 * waits for the frame's end, and a background load advances as frames run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "tests/platform/core/Recorder.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using testing::Recorder;

/// Keeps its object across loads before its first frame, the way settings holders do.
class Survivor : public Component {
 protected:
  // This takes effect only once a frame has started the component, so a test must run a frame
  // before the load that the object should survive.
  void OnStart() override { GetEngine().KeepAcrossLoads(Owner()); }
};

/// Asks for a scene load from its frame hook.
class Loader : public Component {
 public:
  std::string scene;
  int framesSeenAfterAsking = 0;
  bool asked = false;

 protected:
  void OnFrame() override {
    if (asked) {
      ++framesSeenAfterAsking;
      return;
    }
    GetEngine().LoadScene(scene);
    asked = true;
  }
};

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    Log::SetEcho(false);
    Log::ClearCaptured();
    // Frame and step entries are switched off, leaving only lifecycle events in the journal.
    engine.RegisterScene({"Boot", 0, {}, [this](Engine& e) {
                            e.CreateObject("Splash").Add<Recorder>(journal, "splash").recordFrames = false;
                          }});
    engine.RegisterScene(
        {"Playing",
         1,
         {[this] { journal.push_back("prepare a"); }, [this] { journal.push_back("prepare b"); }},
         [this](Engine& e) {
           GameObject& settings = e.CreateObject("Settings");
           settings.Add<Survivor>();
           settings.Add<Recorder>(journal, "settings").recordFrames = false;
           e.CreateObject("World").Add<Recorder>(journal, "world").recordFrames = false;
         }});
  }
  std::vector<std::string> Take() { return std::exchange(journal, {}); }

  // Declared before the engine and so destroyed after it: recorders hold a reference to this
  // journal and may still write while the engine goes down.
  std::vector<std::string> journal;
  Engine engine;
};

TEST_F(SceneTest, LoadingReplacesTheSceneAndKeepsSurvivors) {
  ASSERT_TRUE(engine.LoadScene("Playing"));
  EXPECT_EQ(engine.ActiveScene().Name(), "Playing");
  EXPECT_EQ(engine.ActiveScene().BuildIndex(), 1);
  engine.Frame(0.01f);  // the survivor keeps itself before its first frame
  Take();

  ASSERT_TRUE(engine.LoadScene(1));  // reload by build index
  // Preparation finishes before the old scene is touched. The kept settings object gets no Disable
  // or Destroy; the settings entries come from the new copy. No Start appears because no frame has
  // run yet.
  EXPECT_THAT(Take(), ElementsAre("prepare a", "prepare b", "world:Disable", "world:Destroy",
                                  "settings:Create", "settings:Enable", "world:Create", "world:Enable"));
  engine.Frame(0.01f);
  // The kept copy and the new copy both live; the new one keeps itself too.
  std::vector<GameObject*> roots = engine.Roots();
  std::vector<std::string> names;
  for (GameObject* root : roots) names.push_back(root->Name() + "@" + root->GetScene().Name());
  EXPECT_THAT(names, ElementsAre("World@Playing", "Settings@KeptAcrossLoads", "Settings@KeptAcrossLoads"));
}

TEST_F(SceneTest, ALoadAskedDuringAFrameHappensAtItsEnd) {
  engine.LoadScene("Boot");
  Loader& loader = engine.CreateObject("loader").Add<Loader>();
  loader.scene = "Playing";
  // The loader belongs to the scene being replaced, so the plain reference dangles after the
  // frame; the Ref can still be asked whether its target lives.
  Ref<Loader> ref(loader);
  engine.Frame(0.01f);  // starts, then asks in OnFrame
  EXPECT_FALSE(ref);
  EXPECT_EQ(engine.ActiveScene().Name(), "Playing");
}

TEST_F(SceneTest, ABackgroundLoadReportsProgressThenIsDone) {
  engine.LoadScene("Boot");
  Take();
  std::shared_ptr<const SceneLoad> load = engine.LoadSceneAsync("Playing");
  ASSERT_NE(load, nullptr);
  std::vector<float> progress{load->Progress()};
  for (int frames = 0; !load->IsDone(); ++frames) {
    // Bounds the loop, so a load that stalls fails the test instead of hanging it.
    ASSERT_LT(frames, 100) << "the load never finished; progress " << load->Progress();
    EXPECT_EQ(engine.ActiveScene().Name(), "Boot");
    engine.Frame(0.01f);
    progress.push_back(load->Progress());
  }
  // The two preparation steps share the first 0.9, giving 0.45 each, one per frame. The third
  // frame switches scenes and brings progress to 1.
  EXPECT_THAT(progress, ElementsAre(0.0f, 0.45f, 0.9f, 1.0f));
  EXPECT_EQ(engine.ActiveScene().Name(), "Playing");
  // The old scene keeps running during the load, which is why "splash:Start" precedes the first
  // preparation step.
  EXPECT_THAT(Take(),
              ElementsAre("splash:Start", "prepare a", "prepare b", "splash:Disable", "splash:Destroy",
                          "settings:Create", "settings:Enable", "world:Create", "world:Enable"));
}

TEST_F(SceneTest, UnknownScenesAreRefusedWithAnErrorLine) {
  EXPECT_FALSE(engine.LoadScene("Nowhere"));
  EXPECT_FALSE(engine.LoadScene(7));
  EXPECT_EQ(engine.LoadSceneAsync("Nowhere"), nullptr);
  // Each of the three refusals writes one line, and the engine stays in the scene it began with.
  EXPECT_EQ(Log::TakeLines().size(), 3u);
  EXPECT_EQ(engine.ActiveScene().Name(), "Empty");
}

}  // namespace
}  // namespace platform
