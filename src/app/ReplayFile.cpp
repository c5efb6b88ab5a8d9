#include "app/ReplayFile.h"

#include <fmt/format.h>

#include <string_view>

#include "app/Version.h"  // generated
#include "platform/core/Engine.h"
#include "platform/core/NumberText.h"
#include "platform/input/Input.h"
#include "platform/storage/Preferences.h"

namespace rollway {
namespace {

/// The saved values the recorded run started from, one property each: `store.KEY VALUE`.
constexpr std::string_view kStorePrefix = "store.";

std::optional<Session::Ending> ParseEnding(const std::string& text) {
  for (Session::Ending ending : {Session::Ending::GameOver, Session::Ending::Time, Session::Ending::Quit}) {
    if (text == Session::EndingName(ending)) return ending;
  }
  return std::nullopt;
}

}  // namespace

platform::InputRecording ReplayFile::Begin(std::uint64_t seed, const char* opening) {
  platform::InputRecording recording;
  // Made whole rather than assigned one by one: GCC 12 at -O3 without link-time optimisation takes
  // a string's assignment from a pointer for an overlapping copy (-Wrestrict).
  recording.properties = {{"program", "rollway"},
                          {"version", kVersion},
                          {"seed", fmt::format("{}", seed)},
                          {"opens", opening},
                          {"form", kForm}};
  return recording;
}

std::optional<platform::InputRecording> ReplayFile::Load(const std::filesystem::path& file,
                                                         std::string& error) {
  std::optional<platform::InputRecording> replay = platform::InputRecording::Load(file, error);
  if (!replay) return std::nullopt;
  const auto property = [&](const char* name) -> std::string {
    auto found = replay->properties.find(name);
    return found == replay->properties.end() ? std::string() : found->second;
  };
  if (property("program") != "rollway") {
    error = fmt::format("{} is not a replay of this game", file.string());
    return std::nullopt;
  }
  // The physics, the scenes and the tuning change between versions: another version's inputs
  // would play a different run, so they are refused rather than played wrong.
  if (property("version") != kVersion) {
    error = fmt::format("{} was recorded by rollway {}; this is rollway {}, which cannot play it back",
                        file.string(),
                        property("version").empty() ? "of no known version" : property("version"), kVersion);
    return std::nullopt;
  }
  if (property("form") != kForm) {
    error = fmt::format(
        "{} is a replay of {} form than this rollway plays (its runs began otherwise), so it cannot be "
        "played back",
        file.string(), property("form").empty() ? "an older" : "another");
    return std::nullopt;
  }
  if (!ParseEnding(property("ends"))) {
    error = fmt::format("{} is damaged: how its session ended does not read", file.string());
    return std::nullopt;
  }
  const std::string seed = property("seed");
  const std::string opens = property("opens");
  if (!platform::ParseNumber<std::uint64_t>(seed) || (opens != kOpensAtBoot && opens != kOpensAtPlaying)) {
    error = fmt::format("{} is damaged: its seed or its opening scene does not read", file.string());
    return std::nullopt;
  }
  // No frame a session plays is longer: a longer one is a damaged or a made-up file, and would
  // play seconds of physics in one frame that no recorded session ever did.
  for (std::size_t i = 0; i < replay->frames.size(); ++i) {
    if (replay->frames[i].seconds > Session::kLongestFrame) {
      error = fmt::format("{} is damaged: frame {} lasts {} s, longer than any frame plays ({} s)",
                          file.string(), i + 1, replay->frames[i].seconds, Session::kLongestFrame);
      return std::nullopt;
    }
  }
  for (const auto& [name, text] : replay->properties) {
    if (name.starts_with(kStorePrefix) && !platform::ParseNumber<std::int32_t>(text)) {
      error = fmt::format("{} is damaged: the saved value {} does not read", file.string(), name);
      return std::nullopt;
    }
  }
  return replay;
}

// The prefix keeps store keys apart from the recording's own properties: a key named "seed"
// becomes "store.seed" and cannot overwrite the session's seed.
void ReplayFile::KeepStore(const platform::Preferences& store, platform::InputRecording& recording) {
  for (const auto& [key, value] : store.Entries()) {
    recording.properties[std::string(kStorePrefix) + key] = fmt::format("{}", value);
  }
}

// Keys missing from the replay are left as they are in `store`, which is why it should start out
// fresh.
void ReplayFile::RestoreStore(const platform::InputRecording& replay, platform::Preferences& store) {
  for (const auto& [name, text] : replay.properties) {
    if (!name.starts_with(kStorePrefix)) continue;
    store.SetInt(name.substr(kStorePrefix.size()),
                 platform::ParseNumber<std::int32_t>(text).value);  // checked by Load
  }
}

// A replay without a seed makes at() throw.
std::uint64_t ReplayFile::Seed(const platform::InputRecording& replay) {
  return platform::ParseNumber<std::uint64_t>(replay.properties.at("seed")).value;  // checked by Load
}

bool ReplayFile::OpensAtBoot(const platform::InputRecording& replay) {
  auto found = replay.properties.find("opens");
  return found != replay.properties.end() && found->second == kOpensAtBoot;
}

Session::Ending ReplayFile::Ends(const platform::InputRecording& replay) {
  auto found = replay.properties.find("ends");
  return ParseEnding(found == replay.properties.end() ? std::string() : found->second)
      .value_or(Session::Ending::Quit);
}

void ReplayFile::SetEnds(platform::InputRecording& recording, Session::Ending ending) {
  recording.properties["ends"] = Session::EndingName(ending);
}

// The observer holds the pointer and the engine by reference, so both must outlive it or it must
// be cleared first. The unscaled length is kept because playback hands it back to Engine::Frame as
// the frame's time.
void ReplayFile::RecordFrames(platform::Input& input, const platform::Engine& engine,
                              platform::InputRecording* recording) {
  if (recording == nullptr) return;
  input.SetFrameObserver([recording, &engine](const platform::Input& in) {
    recording->Capture(in, engine.Time().UnscaledDeltaTime());
  });
}

void ReplayFile::MarkRunBegan(platform::InputRecording* recording) {
  // The last frame is the one just played, so this has to run after Engine::Frame and before the
  // next one. Or-ing leaves the frame's other marks alone.
  if (recording != nullptr && !recording->frames.empty()) recording->frames.back().marks |= kRunBegan;
}

}  // namespace rollway
