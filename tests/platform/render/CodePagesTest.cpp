#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/render/CodePages.h"
#include "platform/render/CodeReleaser.h"

namespace platform {
namespace {

/// A mapping as /proc/self/smaps lists it.
std::string Mapping(const char* header, int rssKb, int anonymousKb = 0, int privateDirtyKb = 0) {
  char fields[256];
  std::snprintf(fields, sizeof fields,
                "Size:               64 kB\nRss:             %4d kB\nPrivate_Dirty:   %4d kB\n"
                "Anonymous:       %4d kB\nSwap:               0 kB\nVmFlags: rd ex mr mw me\n",
                rssKb, privateDirtyKb, anonymousKb);
  return std::string(header) + "\n" + fields;
}

TEST(CodePagesTest, OnlyUnchangedPrivateCodeOfAFileCanBeReleased) {
  const std::string smaps =
      Mapping("7f0000000000-7f0000010000 r-xp 00001000 08:01 1234   /usr/lib/libLLVM.so.1", 40) +
      Mapping("7f0000010000-7f0000020000 r-xp 00000000 08:01 1235   /usr/lib/librelocated.so", 40, 4) +
      Mapping("7f0000020000-7f0000030000 r-xp 00000000 08:01 1236   /usr/lib/libpatched.so", 40, 0, 4) +
      Mapping("7f0000030000-7f0000040000 rw-p 00000000 08:01 1234   /usr/lib/libLLVM.so.1", 40) +
      Mapping("7f0000040000-7f0000050000 r--p 00000000 08:01 1234   /usr/lib/libLLVM.so.1", 40) +
      Mapping("7f0000050000-7f0000060000 r-xs 00000000 08:01 1237   /dev/shm/shared", 40) +
      Mapping("7f0000060000-7f0000070000 r-xp 00000000 00:00 0      [vdso]", 8) +
      Mapping("7f0000070000-7f0000080000 r-xp 00000000 00:00 0 ", 64) +  // generated code
      Mapping("7f0000080000-7f0000090000 r-xp 00000000 08:01 1238   /opt/game/a folder/libsdl.so", 12) +
      // The last one with no line end after it.
      "7f00000a0000-7f00000b0000 r-xp 00000000 08:01 1239   /usr/lib/libc.so.6\nRss:      16 kB";

  const std::vector<CodePages::Range> ranges = CodePages::Releasable(smaps);
  ASSERT_EQ(ranges.size(), 3u);
  EXPECT_EQ(ranges[0].start, 0x7f0000000000u);
  EXPECT_EQ(ranges[0].length, 0x10000u);
  EXPECT_EQ(ranges[0].resident, 40u * 1024);
  EXPECT_EQ(ranges[0].mapping, "7f0000000000-7f0000010000 r-xp 00001000 08:01 1234   /usr/lib/libLLVM.so.1");
  EXPECT_EQ(ranges[1].start, 0x7f0000080000u) << "a path with a space in it";
  EXPECT_EQ(ranges[2].start, 0x7f00000a0000u);
  EXPECT_EQ(ranges[2].resident, 16u * 1024);

  EXPECT_TRUE(CodePages::Releasable("").empty());
  EXPECT_TRUE(CodePages::Releasable("not a listing\nRss: 12 kB\n-\nzz-yy r-xp 0 0 0 /x\n").empty());
}

/// Work that runs code from the program and from libraries: it must give the same answer after the
/// pages of that code went.
std::string Work() {
  std::vector<int> numbers{5, 3, 9, 1, 7};
  std::sort(numbers.begin(), numbers.end());
  char text[64];
  std::snprintf(text, sizeof text, "%d %d %.2f", numbers.front(), numbers.back(), 2.5);
  return text;
}

TEST(CodePagesTest, ReleasedCodeRunsAsBeforeAndOnlyWhatRunsAgainComesBack) {
  const std::string before = Work();
  std::vector<CodePages::Range> found = CodePages::Find();
#if defined(__linux__)
  ASSERT_FALSE(found.empty()) << "this program's own code is in memory";
#endif
  // A range whose mapping no longer stands as it was found is not touched: its addresses may hold
  // other memory by now.
  std::vector<CodePages::Range> gone = found;
  for (CodePages::Range& range : gone) range.mapping += " (unloaded)";
  EXPECT_EQ(CodePages::Unmap(gone).released, 0u);

  const CodePages::Figures figures = CodePages::Unmap(found);
#if defined(__linux__)
  EXPECT_GT(figures.released, 0u);
  EXPECT_EQ(figures.released, figures.resident);
  EXPECT_LT(CodePages::Measure().resident, figures.resident);
#endif
  EXPECT_EQ(Work(), before);
}

TEST(CodePagesTest, AReleaserServesARequestOnAThreadAndOneAskedMeanwhileAfterIt) {
  CodeReleaser releaser;
  releaser.Poll();
  EXPECT_EQ(releaser.Releases(), 0) << "nothing asked";
  releaser.Ask();
  releaser.Poll();  // starts it
  releaser.Ask();   // while it runs
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (releaser.Releases() < 2 && std::chrono::steady_clock::now() < deadline) {
    releaser.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(releaser.Releases(), 2) << "both requests served within 20 s";
  for (int i = 0; i < 5; ++i) releaser.Poll();
  EXPECT_EQ(releaser.Releases(), 2) << "and no more than asked";
  releaser.ReleaseNow();
  EXPECT_EQ(releaser.Releases(), 3);
#if defined(__linux__)
  EXPECT_GT(releaser.Last().resident, 0u);
#endif
}

/// Serves one more request of `releaser`, within 20 s.
void ServeOne(CodeReleaser& releaser) {
  const int served = releaser.Releases();
  releaser.Ask();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (releaser.Releases() == served && std::chrono::steady_clock::now() < deadline) {
    releaser.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(releaser.Releases(), served + 1) << "served within 20 s";
}

TEST(CodePagesTest, AReleaserUnmapsOnlyWhenEnoughCodeCameBackSinceItsLastUnmapping) {
  // Since the unmapping, only the code this test runs has come back: far less than the 8 MiB a
  // shader compilation brings back, so unmapping it again would only cost the frames that read it.
  CodeReleaser releaser;
  releaser.ReleaseNow();
  ServeOne(releaser);
  EXPECT_EQ(releaser.Last().released, 0u);
#if defined(__linux__)
  EXPECT_GT(releaser.Last().resident, 0u) << "what came back is still counted";
#endif

  CodeReleaser eager(0);
  eager.ReleaseNow();
  ServeOne(eager);
#if defined(__linux__)
  EXPECT_GT(eager.Last().released, 0u) << "with no threshold, whatever came back goes";
#endif
}

}  // namespace
}  // namespace platform
