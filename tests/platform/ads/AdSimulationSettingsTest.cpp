/*
 * Applies comma-separated KEY=VALUE texts to the ad simulation settings and compares the text that
 * Describe gives back. Accepted texts are checked against the whole description, so a key that
 * leaks to another target shows up; rejected ones must give the expected message and leave the
 * description unchanged.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ads/AdSimulationSettings.h"

namespace platform {
namespace {

using ::testing::HasSubstr;

// A key without a target goes to the targets that have it: outcome=skipped changes rewarded and
// video alone. A prefix narrows it to one target, and a later entry overrides an earlier one, so
// show=never,extra.show=1.5 leaves extra at 1.5. Spaces around entries and a trailing comma are
// accepted.
TEST(AdSimulationSettingsTest, KeysApplyToTheTargetsThatHaveThem) {
  struct Case {
    const char* text;
    const char* expected;  // the lines of Describe that change
  };
  const Case cases[] = {
      {"fill=0.25",
       "banner fill=0.25 latency=0.5 message=No fill\n"
       "interstitial fill=0.25 latency=0.5 message=No fill show=5\n"
       "rewarded fill=0.25 latency=0.5 message=No fill outcome=finished show=15\n"
       "video fill=0.25 latency=0.5 outcome=finished show=15 supported=true\n"
       "extra fill=0.25 latency=0.5 show=5\n"},
      {"outcome=skipped, interstitial.latency=2 ,video.supported=false",
       "banner fill=1 latency=0.5 message=No fill\n"
       "interstitial fill=1 latency=2 message=No fill show=5\n"
       "rewarded fill=1 latency=0.5 message=No fill outcome=skipped show=15\n"
       "video fill=1 latency=0.5 outcome=skipped show=15 supported=false\n"
       "extra fill=1 latency=0.5 show=5\n"},
      {"show=never,extra.show=1.5,banner.message=Network down,",
       "banner fill=1 latency=0.5 message=Network down\n"
       "interstitial fill=1 latency=0.5 message=No fill show=never\n"
       "rewarded fill=1 latency=0.5 message=No fill outcome=finished show=never\n"
       "video fill=1 latency=0.5 outcome=finished show=never supported=true\n"
       "extra fill=1 latency=0.5 show=1.5\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Fresh settings for each case, so that values the text does not touch show their defaults.
    AdSimulationSettings settings;
    std::string error;
    EXPECT_TRUE(settings.Apply(c.text, error)) << error;
    EXPECT_EQ(settings.Describe(), c.expected);
  }
}

TEST(AdSimulationSettingsTest, AMistakeAnywhereChangesNothing) {
  const std::pair<const char*, const char*> cases[] = {
      {"fill=2", "fill must be a number from 0 to 1, got \"2\""},
      {"latency=1,fill=-0.1", "fill must be a number from 0 to 1"},
      {"latency=nan", "latency must be a finite number, got \"nan\""},
      {"show=inf", "show must be a finite number, got \"inf\""},
      {"fill=1e999", "fill is out of range, got \"1e999\""},
      {"latency=4000", "latency must be a number of seconds"},
      {"show=soon", "show must be a number of seconds from 0 to 3600 or never"},
      {"outcome=closed", "outcome must be finished, skipped or failed"},
      {"interstitial.outcome=skipped",
       "interstitial ads have no setting \"outcome\" (it is for: rewarded, video)"},
      {"banner.show=3", "banner ads have no setting \"show\""},
      {"video.supported=maybe", "supported must be true or false"},
      {"message=", "message must not be empty"},
      {"moon.fill=1", "unknown ad target \"moon\""},
      {"speed=3", "unknown ad setting \"speed\""},
      {"fill", "needs the form KEY=VALUE"},
      {" , ", "no ad settings given"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    AdSimulationSettings settings;
    std::string error;
    // A latency of 3 differs from the default 0.5, so a failed Apply that reset the settings would
    // be noticed. So would a half-applied one: in latency=1,fill=-0.1 the first entry is valid and
    // still must not take hold.
    ASSERT_TRUE(settings.Apply("latency=3", error));
    const std::string before = settings.Describe();
    EXPECT_FALSE(settings.Apply(text, error));
    EXPECT_THAT(error, HasSubstr(message));
    EXPECT_EQ(settings.Describe(), before);
  }
}

}  // namespace
}  // namespace platform
