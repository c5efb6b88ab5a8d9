#include "app/ReplayFile.h"

#include <fmt/format.h>

#include <charconv>
#include <string_view>

#include "app/Version.h"  // generated
#include "platform/storage/Preferences.h"

namespace rollway {
namespace {

/// The saved values the recorded run started from, one property each: `store.KEY VALUE`.
constexpr std::string_view kStorePrefix = "store.";

}  // namespace

platform::InputRecording ReplayFile::Begin(std::uint64_t seed, const char* opening) {
  platform::InputRecording recording;
  recording.properties["program"] = "rollway";
  recording.properties["version"] = kVersion;
  recording.properties["seed"] = fmt::format("{}", seed);
  recording.properties["opens"] = opening;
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
  const std::string seed = property("seed");
  std::uint64_t value = 0;
  const auto [end, failed] = std::from_chars(seed.data(), seed.data() + seed.size(), value);
  const std::string opens = property("opens");
  if (seed.empty() || failed != std::errc() || end != seed.data() + seed.size() ||
      (opens != kOpensAtBoot && opens != kOpensAtPlaying)) {
    error = fmt::format("{} is damaged: its seed or its opening scene does not read", file.string());
    return std::nullopt;
  }
  for (const auto& [name, text] : replay->properties) {
    std::int32_t stored = 0;
    const auto [at, wrong] = std::from_chars(text.data(), text.data() + text.size(), stored);
    if (name.starts_with(kStorePrefix) &&
        (text.empty() || wrong != std::errc() || at != text.data() + text.size())) {
      error = fmt::format("{} is damaged: the saved value {} does not read", file.string(), name);
      return std::nullopt;
    }
  }
  return replay;
}

void ReplayFile::KeepStore(const platform::Preferences& store, platform::InputRecording& recording) {
  for (const auto& [key, value] : store.Entries()) {
    recording.properties[std::string(kStorePrefix) + key] = fmt::format("{}", value);
  }
}

void ReplayFile::RestoreStore(const platform::InputRecording& replay, platform::Preferences& store) {
  for (const auto& [name, text] : replay.properties) {
    if (!name.starts_with(kStorePrefix)) continue;
    std::int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);  // checked by Load
    store.SetInt(name.substr(kStorePrefix.size()), value);
  }
}

std::uint64_t ReplayFile::Seed(const platform::InputRecording& replay) {
  const std::string& seed = replay.properties.at("seed");
  std::uint64_t value = 0;
  std::from_chars(seed.data(), seed.data() + seed.size(), value);
  return value;
}

bool ReplayFile::OpensAtBoot(const platform::InputRecording& replay) {
  auto found = replay.properties.find("opens");
  return found != replay.properties.end() && found->second == kOpensAtBoot;
}

}  // namespace rollway
