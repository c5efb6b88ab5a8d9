/*
 * Checks the order in which an asset lookup tries its places, using two scratch folders: one
 * stands for the program's own assets through an environment variable, the other holds the
 * fallback paths given by the caller. The single test builds up its files step by step, so each
 * lookup depends on what was created before it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>

#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/ScratchFolder.h"

namespace platform {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

/// Points the asset search at one folder for the test's length (the variable overrides the rest).
class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    Log::ClearCaptured();
    setenv("ROLLWAY_ASSET_DIR", folder.Path().c_str(), 1);
  }
  void TearDown() override { unsetenv("ROLLWAY_ASSET_DIR"); }

  static void Touch(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "x";
  }

  platform::ScratchFolder folder;
  platform::ScratchFolder elsewhere;
};

TEST_F(AssetsTest, TheProgramsOwnCopyComesBeforeTheSystemsAndTheSystemsBeforeNothing) {
  const std::filesystem::path own = folder.Path() / "fonts" / "Face.ttf";
  const std::filesystem::path system = elsewhere.Path() / "Face.ttf";
  Touch(system);
  // The program's folder is still empty and Gone.ttf is never created, so the search has to pass
  // over two misses before it reaches the existing fallback.
  EXPECT_EQ(Assets::Find("fonts/Face.ttf", {elsewhere.Path() / "Gone.ttf", system}), system)
      << "the fallback";
  EXPECT_THAT(Log::TakeLines(), IsEmpty()) << "a fallback found is no error";

  Touch(own);
  EXPECT_EQ(Assets::Find("fonts/Face.ttf", {system}), own);

  EXPECT_EQ(Assets::Find("fonts/None.ttf", {elsewhere.Path() / "Gone.ttf"}), std::filesystem::path());
  const auto lines = Log::TakeLines();
  // Stops the test here on a wrong count, since indexing an empty list below would be undefined.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0].text, HasSubstr("fonts/None.ttf is missing"));
  EXPECT_THAT(lines[0].text, HasSubstr(elsewhere.Path().string())) << "names where it looked";
}

}  // namespace
}  // namespace platform
