/*
 * Checks that recorded input survives both a file and a playback. Sample builds a recording that
 * is hard to carry; Save and Load must return it equal, and edited copies of its file must be
 * refused with an error that names the file. The last test goes without files: a frame observer on
 * one Input captures frames, and InputReplay feeds them to a second Input as an event source.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <utility>

#include "platform/core/ScratchFolder.h"
#include "platform/input/Input.h"
#include "platform/input/InputRecording.h"
#include "platform/input/InputReplay.h"
#include "support/TextFile.h"

namespace platform {
namespace {

using rollway::testing::ReadText;
using rollway::testing::WriteText;
using ::testing::HasSubstr;

/// Frames with what a recording must carry bit for bit: awkward floats, keys, pointers, marks.
InputRecording Sample() {
  // The values sit at the edges where a careless format loses something: the seed is 2^64 - 1,
  // -0.99999994f is the float next to -1, and 1/60 and 1/3 have no finite decimal form.
  InputRecording recording;
  recording.properties["seed"] = "18446744073709551615";
  recording.properties["note"] = "words with spaces";
  InputFrame first;
  first.seconds = 1.0f / 60;
  first.reading = {0.1f, -1e-7f, -0.99999994f};
  first.pressed = std::uint64_t{1} << static_cast<int>(Key::Enter);
  // Bit kKeyCount - 1 is the highest key, so a mask cut short on the way would show. The shift
  // needs kKeyCount to be at most 64.
  first.held = (std::uint64_t{1} << static_cast<int>(Key::Left)) | (std::uint64_t{1} << (kKeyCount - 1));
  // Sets the top and the bottom bit, which catches a trip through a signed 32-bit number.
  first.marks = 0x80000001u;
  InputFrame second;
  second.seconds = 0.25f;
  second.focusLost = true;
  second.focusGained = true;
  // The second pointer's id needs more than 32 bits.
  second.pointers = {{PointerEvent::Phase::Down, {0.25f, 1.0f / 3}, PointerEvent::kMouse},
                     {PointerEvent::Phase::Up, {1, 0}, 1234567890123LL}};
  recording.frames = {first, second};
  return recording;
}

TEST(InputRecordingTest, AFileReadsBackToTheSameBits) {
  platform::ScratchFolder folder;
  const InputRecording recording = Sample();
  std::string error;
  ASSERT_TRUE(recording.Save(folder.Path() / "run", error)) << error;
  const std::optional<InputRecording> read = InputRecording::Load(folder.Path() / "run", error);
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->properties, recording.properties);
  EXPECT_EQ(read->frames, recording.frames);
}

TEST(InputRecordingTest, ADamagedOrShortenedFileIsAClearError) {
  platform::ScratchFolder folder;
  const std::filesystem::path file = folder.Path() / "run";
  std::string error;
  ASSERT_TRUE(Sample().Save(file, error));
  const std::string good = ReadText(file);
  // The damaged files are cut from the text Save really wrote, so they follow the format when it
  // changes. The last line is the end line, and the lines before it are the two frames.
  const auto lines = [&] {
    std::vector<std::string> all;
    std::istringstream in(good);
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
  }();
  // Keeps the first `from` lines and puts back the newline getline removed: lines.size() - 1 drops
  // only the end line, lines.size() - 3 both frames as well.
  const auto without = [&](std::size_t from) {
    std::string text;
    for (std::size_t i = 0; i < from; ++i) text += lines[i] + "\n";
    return text;
  };
  // The last frame's line. good.substr(0, good.find(frame)) therefore keeps the first frame, and
  // the text appended after it stands in for the second.
  const std::string frame = lines[lines.size() - 2];
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  // A frame line holds nine values, the last being its pointer count, then four per event, so two
  // events need 9 + 2 * 4 = 17. In "a value changed" the offset 4 skips the "0.25" of Sample's
  // second frame; 0.5 still parses, so only the checksum can tell. The bare "end" in many rows has
  // no checksum, yet the more specific error must win. A count of 99999999 is accepted as a number
  // and fails only for want of frames.
  const Case cases[] = {
      {"empty", "", "is not an input recording"},
      {"another kind of file", "PNG\n", "is not an input recording"},
      {"cut after the frame count", without(lines.size() - 3), "cut short: 0 of 2 frames"},
      {"cut before the end", without(lines.size() - 1), "cut short: 2 of 2 frames, and no \"end\""},
      {"a frame too many", without(lines.size() - 1) + frame + "\nend\n", "more than the 2 frames promised"},
      {"a word for a number", good.substr(0, good.find(frame)) + "0.1 north 0 -1 0 0 0 0 0\nend\n",
       "does not read"},
      {"pointers missing", good.substr(0, good.find(frame)) + "0.1 0 0 -1 0 0 0 0 2 0 1 0.5\nend\n",
       "2 pointer events need 17 values"},
      {"a negative frame", good.substr(0, good.find(frame)) + "-1 0 0 -1 0 0 0 0 0\nend\n", "does not read"},
      {"a tilt that is no number", good.substr(0, good.find(frame)) + "0.1 nan 0 -1 0 0 0 0 0\nend\n",
       "does not read"},
      {"an infinite pointer", good.substr(0, good.find(frame)) + "0.1 0 0 -1 0 0 0 0 1 0 1 inf 0.5\nend\n",
       "pointer event 1 does not read"},
      {"no frame count", lines[0] + "\nhello\n", "expected \"property NAME VALUE\" or \"frames N\""},
      {"an absurd frame count", lines[0] + "\nframes 99999999999999\n", "expected"},
      {"a frame count far above the frames", lines[0] + "\nframes 99999999\nend\n",
       "cut short: 0 of 99999999"},
      {"something after the end", good + "more\n", "nothing may follow"},
      {"a value changed", good.substr(0, good.find(frame)) + "0.5" + good.substr(good.find(frame) + 4),
       "is damaged: what it holds does not match its checksum"},
      {"no checksum", without(lines.size() - 1) + "end\n", "is damaged"},
      {"the older form, which had no checksum", "input-recording 1\nframes 0\nend\n",
       "is an input recording of an older form (input-recording 1)"},
      {"a line over 1 MiB", lines[0] + "\nproperty note " + std::string(2 << 20, 'x') + "\n",
       "line 2: longer than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteText(file, c.text);
    // Without this, a Load that fails silently could pass on the message left by the previous row.
    error.clear();
    EXPECT_FALSE(InputRecording::Load(file, error));
    EXPECT_THAT(error, HasSubstr(c.says));
    EXPECT_THAT(error, HasSubstr(file.string())) << "names the file";
  }
  EXPECT_FALSE(InputRecording::Load(folder.Path() / "missing", error));
  EXPECT_THAT(error, HasSubstr("cannot read"));
}

/// Only a regular file is read: a folder is named as one, and a FIFO nobody writes to is refused at
/// once instead of blocking the reader for ever.
TEST(InputRecordingTest, OnlyARegularFileIsRead) {
  platform::ScratchFolder folder;
  const std::filesystem::path fifo = folder.Path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // /dev/zero never reaches an end, so reading it whole would not finish. A regression on it or on
  // the FIFO may hang the test rather than fail it.
  for (const auto& [file, says] :
       {std::pair{folder.Path(), "it is a folder"}, std::pair{fifo, "it is a FIFO"},
        std::pair{std::filesystem::path("/dev/zero"), "it is a device"}}) {
    SCOPED_TRACE(file.string());
    std::string error;
    EXPECT_FALSE(InputRecording::Load(file, error));
    EXPECT_EQ(error, "cannot read " + file.string() + ": " + says);
  }
}

// Recorded from an input system and played back into a fresh one, every frame reads the same.
TEST(InputRecordingTest, AReplayedFrameReadsAsTheRecordedOne) {
  Input original;
  InputRecording recording;
  // Called once per BeginFrame; it holds `recording` by reference, so no frame may begin after
  // that is gone.
  original.SetFrameObserver([&](const Input& input) { recording.Capture(input, 0.02f); });
  original.PressKey(Key::Space);
  original.SetKeyHeld(Key::Right, true);
  original.PushPointerEvent({PointerEvent::Phase::Down, {0.5f, 0.75f}, 7});
  original.SetTilt({0.3f, 0.1f, -0.9f});
  // Everything set so far lands in frame 0. The key press and the pointer event last for that
  // frame alone, while Right stays held into frame 1, where the lost focus shows.
  original.BeginFrame();
  original.ClearTilt();
  original.NotifyFocusLost();
  original.BeginFrame();
  ASSERT_EQ(recording.frames.size(), 2u);
  EXPECT_FLOAT_EQ(recording.frames[0].seconds, 0.02f);

  Input replayed;
  // `replayed` owns the replay, so the reference is good only as long as that Input lives.
  InputReplay& replay = replayed.AddEventSource(std::make_unique<InputReplay>(recording));
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    replayed.BeginFrame();
    EXPECT_EQ(replayed.Accelerometer(), recording.frames[frame].reading);
    EXPECT_EQ(replayed.WasPressed(Key::Space), frame == 0);
    EXPECT_TRUE(replayed.IsHeld(Key::Right));
    EXPECT_EQ(replayed.FocusLost(), frame == 1);
    EXPECT_EQ(replayed.PointerEvents().size(), frame == 0 ? 1u : 0u);
  }
  // Done holds once the second frame has been handed out, but the tilt is checked as released only
  // after one more BeginFrame.
  EXPECT_TRUE(replay.Done());
  replayed.BeginFrame();
  EXPECT_EQ(replayed.FixedTilt(), std::nullopt) << "the tilt goes back to the sources after the last frame";
}

}  // namespace
}  // namespace platform
