#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec3.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/input/PointerEvent.h"

namespace platform {

class Input;

/// What the input system held in one frame: enough to play the frame again exactly.
struct InputFrame {
  /// The frame's length, as passed to `Engine::Frame`.
  float seconds = 0;
  glm::vec3 reading{0, 0, -1};
  /// Bit k for `Key(k)`: pressed during the frame, and held down.
  std::uint64_t pressed = 0;
  std::uint64_t held = 0;
  bool focusLost = false;
  bool focusGained = false;
  std::vector<PointerEvent> pointers;
  /// The program's own flags for the frame (what it did after it, say), kept as they are.
  std::uint32_t marks = 0;

  bool operator==(const InputFrame&) const = default;
};

/// Every frame's input of a run, with the program's own properties (its version, the seed), as a
/// text file: a first line `input-recording 2`, `property NAME VALUE` lines, `frames N`, one line a
/// frame, and `end CHECKSUM` (FNV-1a of every byte before that line, 16 hex digits). Numbers are
/// written so that they read back to the same bits, so a run driven by a recording steps exactly as
/// the recorded one did.
class InputRecording {
 public:
  std::map<std::string, std::string> properties;
  std::vector<InputFrame> frames;

  /// Appends the frame `input` holds now (call it right after the input's `BeginFrame`, as its
  /// frame observer).
  void Capture(const Input& input, float seconds);

  /// Writes the file. False, with `error` saying why, when it cannot be written.
  bool Save(const std::filesystem::path& file, std::string& error) const;
  /// Reads a file written by `Save`. Nothing, with `error` naming the file and what is wrong
  /// (not a regular file, not a recording or one of the older form, a line over 1 MiB or that does
  /// not read, fewer frames than it promises, a checksum that does not match), otherwise.
  static std::optional<InputRecording> Load(const std::filesystem::path& file, std::string& error);
};

}  // namespace platform
