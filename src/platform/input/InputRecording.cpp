/*
 * Records the input of each frame, writes the recording as lines of text and reads it back,
 * refusing a file that is incomplete or altered. `Capture` appends one `InputFrame` to `frames`;
 * `Save` writes a first line, the properties, the frame count, one line per frame and an "end"
 * line with a checksum. `Load` walks the same order, hashing as it goes, and hands out a recording
 * only if the count and the checksum both agree. `Save` and `ReadFrame` must keep the same order
 * and number bases for a frame's values.
 */
#include "platform/input/InputRecording.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>

#include "platform/core/LineReader.h"
#include "platform/core/NumberText.h"
#include "platform/core/RegularFileReader.h"
#include "platform/input/Input.h"

namespace platform {
namespace {

/// Form 2 ends with the checksum of everything before its last line; form 1 had none.
constexpr std::string_view kFirstLine = "input-recording 2";
// Known only so that `Load` can say the form is too old instead of calling the file no recording
// at all.
constexpr std::string_view kFormerFirstLine = "input-recording 1";
constexpr std::size_t kMostFrames = 100'000'000;  // about 19 days at 60 frames a second
// Checked before `ReadFrame` makes room for the events, so a damaged count fails the line instead
// of asking for a huge block.
constexpr std::size_t kMostPointers = 1000;

/// FNV-1a, 64 bits: enough to tell a file that changed on the way (a flipped bit, a line lost)
/// from the one written, which is all it is for.
class Checksum {
 public:
  // Adding a text in pieces gives the same hash as adding it whole; `Load` relies on this, hashing
  // line by line what `Save` hashes at once.
  void Add(std::string_view text) {
    for (const char c : text) {
      // `char` may be signed; without the cast a byte of 0x80 or more would extend into the upper
      // bits and hash differently from one platform to another.
      hash_ ^= static_cast<unsigned char>(c);
      hash_ *= 0x100000001b3ULL;
    }
  }
  // Padded to 16 lower-case digits, because `Load` compares checksums as text.
  std::string Text() const { return fmt::format("{:016x}", hash_); }

 private:
  std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

/// Splits a line at spaces; a value never holds one, except a property's, which is the rest.
std::vector<std::string_view> Words(std::string_view line) {
  // The words are views into `line`, so they are good only while its characters stay unchanged;
  // `Load` is done with them before it reads the next line.
  std::vector<std::string_view> words;
  while (!line.empty()) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    line.remove_prefix(start);
    const std::size_t end = line.find(' ');
    words.push_back(line.substr(0, end));
    // With no further space `end` is `npos`, far beyond what `remove_prefix` may take, so the
    // whole rest is removed and the loop ends.
    line.remove_prefix(end == std::string_view::npos ? line.size() : end);
  }
  return words;
}

/// A number by the engine's one rule: a NaN or infinite tilt in a damaged file does not read.
template <class T>
bool Read(std::string_view word, T& value, int base = 10) {
  const NumberRead<T> read = ParseNumber<T>(word, base);
  // A word that does not read leaves `value` as it was.
  if (read) value = read.value;
  return static_cast<bool>(read);
}

// Reads seconds, the reading's x, y and z, the pressed and held masks in hex, the focus bits, the
// marks in hex and the pointer count, then four values per pointer event. On failure `frame` may
// be partly filled, and the caller drops it.
bool ReadFrame(const std::vector<std::string_view>& words, InputFrame& frame, std::string& why) {
  if (words.size() < 9) {
    why = fmt::format("a frame has 9 values or more, this line has {}", words.size());
    return false;
  }
  int focus = 0;
  std::size_t pointers = 0;
  if (!Read(words[0], frame.seconds) || !(frame.seconds >= 0) || !Read(words[1], frame.reading.x) ||
      !Read(words[2], frame.reading.y) || !Read(words[3], frame.reading.z) ||
      !Read(words[4], frame.pressed, 16) || !Read(words[5], frame.held, 16) || !Read(words[6], focus) ||
      focus < 0 || focus > 3 || !Read(words[7], frame.marks, 16) || !Read(words[8], pointers) ||
      pointers > kMostPointers) {
    why = "a value of the frame does not read";
    return false;
  }
  // Bit 0: the focus was lost; bit 1: it came back (recordings before that bit hold only 0 and 1).
  frame.focusLost = (focus & 1) != 0;
  frame.focusGained = (focus & 2) != 0;
  // An exact match keeps the indexes below in range: 2 events need 9 + 8 = 17 words, and the last
  // one read is `words[12 + 4]`, the 17th.
  if (words.size() != 9 + 4 * pointers) {
    why = fmt::format("{} pointer events need {} values, the line has {}", pointers, 9 + 4 * pointers,
                      words.size());
    return false;
  }
  frame.pointers.resize(pointers);
  for (std::size_t i = 0; i < pointers; ++i) {
    PointerEvent& pointer = frame.pointers[i];
    int phase = 0;
    // The phase is held to 0 to 2 before it is cast to the enum further down.
    if (!Read(words[9 + 4 * i], phase) || phase < 0 || phase > 2 ||
        !Read(words[10 + 4 * i], pointer.pointerId) || !Read(words[11 + 4 * i], pointer.position.x) ||
        !Read(words[12 + 4 * i], pointer.position.y)) {
      why = fmt::format("pointer event {} does not read", i + 1);
      return false;
    }
    pointer.phase = static_cast<PointerEvent::Phase>(phase);
  }
  return true;
}

}  // namespace

// Call it once `BeginFrame` has settled the frame and before anything calls `ConsumePress`, since
// a consumed press reads as not pressed and would be missing from the recording.
void InputRecording::Capture(const Input& input, float seconds) {
  InputFrame frame;
  frame.seconds = seconds;
  frame.reading = input.Accelerometer();
  for (int k = 0; k < kKeyCount; ++k) {
    // Key number k sets bit k: keys 0 and 3 give 1 + 8 = 9. The 64-bit one matters, as shifting a
    // plain `int` that far would be undefined for high keys. Renumbering the keys changes what
    // saved masks mean.
    if (input.WasPressed(static_cast<Key>(k))) frame.pressed |= std::uint64_t{1} << k;
    if (input.IsHeld(static_cast<Key>(k))) frame.held |= std::uint64_t{1} << k;
  }
  frame.focusLost = input.FocusLost();
  frame.focusGained = input.FocusGained();
  frame.pointers = input.PointerEvents();
  frames.push_back(std::move(frame));
}

// The whole text is built in memory first, so a property that is refused leaves a file already
// there untouched.
bool InputRecording::Save(const std::filesystem::path& file, std::string& error) const {
  static_assert(kKeyCount <= 64, "the key masks are 64 bits");
  std::string text = fmt::format("{}\n", kFirstLine);
  for (const auto& [name, value] : properties) {
    // `Load` splits name from value at the first space, so a name may not hold one or be empty,
    // while a value may. A line break in either would start a new line of the file.
    if (name.empty() || name.find_first_of(" \n") != std::string::npos ||
        value.find('\n') != std::string::npos) {
      error =
          fmt::format("cannot write {}: the property \"{}\" does not fit on one line", file.string(), name);
      return false;
    }
    text += fmt::format("property {} {}\n", name, value);
  }
  text += fmt::format("frames {}\n", frames.size());
  for (const InputFrame& frame : frames) {
    // {} writes the shortest text that reads back to the same float.
    text += fmt::format("{} {} {} {} {:x} {:x} {} {:x} {}", frame.seconds, frame.reading.x, frame.reading.y,
                        frame.reading.z, frame.pressed, frame.held,
                        (frame.focusLost ? 1 : 0) | (frame.focusGained ? 2 : 0), frame.marks,
                        frame.pointers.size());
    for (const PointerEvent& pointer : frame.pointers) {
      text += fmt::format(" {} {} {} {}", static_cast<int>(pointer.phase), pointer.pointerId,
                          pointer.position.x, pointer.position.y);
    }
    text += '\n';
  }
  // Covers everything so far, the line break after the last frame included, but not the "end" line
  // that carries it.
  Checksum checksum;
  checksum.Add(text);
  text += fmt::format("end {}\n", checksum.Text());
  // Binary mode keeps each "\n" a single byte on every platform, so the file holds the bytes that
  // were hashed.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes what is still buffered, so a write that fails only then is caught by the test
  // below.
  out.close();
  if (!out) {
    error = fmt::format("cannot write {}", file.string());
    return false;
  }
  return true;
}

std::optional<InputRecording> InputRecording::Load(const std::filesystem::path& file, std::string& error) {
  const std::unique_ptr<RegularFileReader> opened = RegularFileReader::Open(file, error);
  if (!opened) return std::nullopt;
  LineReader in(opened->Stream());
  const auto fail = [&](std::size_t line, const std::string& why) {
    error = fmt::format("{} line {}: {}", file.string(), line, why);
    return std::nullopt;
  };
  InputRecording recording;
  Checksum checksum;
  std::string line;
  std::size_t number = 1;
  LineReader::Read read = in.Next(line);
  if (read == LineReader::Read::Line && line == kFormerFirstLine) {
    error = fmt::format("{} is an input recording of an older form ({}), which this program no longer reads",
                        file.string(), kFormerFirstLine);
    return std::nullopt;
  }
  if (read != LineReader::Read::Line || line != kFirstLine) {
    error = fmt::format("{} is not an input recording (it should begin \"{}\")", file.string(), kFirstLine);
    return std::nullopt;
  }
  // Lines arrive without their break, so it is hashed separately to match the text `Save` hashed.
  checksum.Add(line);
  checksum.Add("\n");
  // Empty until the "frames" line is read: before it, properties are accepted; after it, every
  // line up to "end" must be a frame.
  std::optional<std::size_t> promised;
  std::optional<std::string> ended;  // the checksum the last line gives
  for (read = in.Next(line); read != LineReader::Read::End; read = in.Next(line)) {
    ++number;
    if (read == LineReader::Read::TooLong)
      return fail(number, fmt::format("longer than {} bytes, which no line of a recording is", in.Longest()));
    if (ended) return fail(number, "nothing may follow \"end\"");
    const std::string_view text = line;
    // A last line with no line break is where the writing stopped.
    if (read == LineReader::Read::Last) {
      error =
          fmt::format("{} is cut short: {} of {} frames, the last line part way", file.string(),
                      recording.frames.size(), promised ? fmt::format("{}", *promised) : std::string("?"));
      return std::nullopt;
    }
    if (text == "end" || text.starts_with("end ")) {
      // A bare "end" has only 3 characters, and `substr(4)` would throw on it; the minimum gives
      // an empty checksum, which matches nothing. The `continue` keeps this line out of the hash.
      ended = std::string(text.substr(std::min<std::size_t>(4, text.size())));
      continue;
    }
    checksum.Add(text);
    checksum.Add("\n");
    if (!promised) {
      if (text.starts_with("property ")) {
        const std::string_view rest = text.substr(9);
        // Only the first space divides: "level a b" gives the name "level" and the value "a b". A
        // name given twice keeps its last value.
        const std::size_t space = rest.find(' ');
        if (space == 0 || space == std::string_view::npos) return fail(number, "a property is NAME VALUE");
        recording.properties.insert_or_assign(std::string(rest.substr(0, space)),
                                              std::string(rest.substr(space + 1)));
        continue;
      }
      std::size_t count = 0;
      const std::vector<std::string_view> words = Words(text);
      if (words.size() != 2 || words[0] != "frames" || !Read(words[1], count) || count > kMostFrames) {
        return fail(number, "expected \"property NAME VALUE\" or \"frames N\"");
      }
      promised = count;
      // The count is the file's word only: room grows with the frames actually read.
      recording.frames.reserve(std::min<std::size_t>(count, 1 << 16));
      continue;
    }
    if (recording.frames.size() == *promised)
      return fail(number, fmt::format("more than the {} frames promised", *promised));
    InputFrame frame;
    std::string why;
    if (!ReadFrame(Words(text), frame, why)) return fail(number, why);
    recording.frames.push_back(std::move(frame));
  }
  // Comes before the checksum test so that a shortened file is reported as such, and because that
  // test dereferences `ended`.
  if (!promised || !ended || recording.frames.size() != *promised) {
    error = fmt::format("{} is cut short: {} of {} frames{}", file.string(), recording.frames.size(),
                        promised ? fmt::format("{}", *promised) : std::string("?"),
                        ended ? "" : ", and no \"end\"");
    return std::nullopt;
  }
  // Read whole and well formed, it must still be what was written: a changed value reads as well.
  if (*ended != checksum.Text()) {
    error = fmt::format("{} is damaged: what it holds does not match its checksum", file.string());
    return std::nullopt;
  }
  return recording;
}

}  // namespace platform
