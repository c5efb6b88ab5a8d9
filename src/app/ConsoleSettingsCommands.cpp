// Console commands for the player's settings.
#include <fmt/format.h>

#include "app/Console.h"
#include "game/GlobalValue.h"
#include "game/Settings.h"
#include "platform/core/Engine.h"
#include "platform/storage/Preferences.h"

namespace rollway {
namespace {

// Turns a setting's name into its id for the `setting` command. An unknown name throws a
// CommandError that lists each name in the table, in table order, so the caller can use the result
// unchecked.
Settings::Id SettingNamed(const std::string& name) {
  if (std::optional<Settings::Id> id = Settings::FromName(name)) return *id;
  std::string known;
  for (const Settings::Entry& entry : Settings::Table()) {
    if (!known.empty()) known += ", ";
    known += entry.name;
  }
  throw CommandError(fmt::format("no setting named \"{}\" (settings: {})", Excerpt(name), known));
}

}  // namespace

void Console::AddSettingsCommands() {
  AddCommand("settings", "settings", 0, 0, [](const Arguments&) -> std::string {
    std::vector<std::string> lines;
    for (const Settings::Entry& entry : Settings::Table()) {
      lines.push_back(fmt::format("{} {} ({}..{}, default {})", entry.name, Settings::Get(entry.id),
                                  entry.min, entry.max, entry.defaultValue));
    }
    return BlockAnswer(lines);
  });

  AddCommand("setting", "setting NAME [VALUE]", 1, 2, [this](const Arguments& args) -> std::string {
    const Settings::Id id = SettingNamed(args[0]);
    // A name alone only reads: nothing is stored or applied.
    if (args.size() == 1) return std::to_string(Settings::Get(id));
    const int value = ParseIntArgument(args[1], "VALUE");
    if (!Settings::Set(id, value)) throw CommandError(fmt::format("{} could not be saved", args[0]));
    // Reached only once Set has succeeded, so a failed save throws before this command touches the
    // engine.
    Settings::Apply(engine_);
    // Read back rather than echoing the argument, so the answer is what the settings now hold.
    return std::to_string(Settings::Get(id));
  });

  AddCommand("settings-reset", "settings-reset", 0, 0, [this](const Arguments&) -> std::string {
    platform::Preferences* store = engine_.GetPreferences();
    // The null test must come first, since ResetAll is handed the store by reference.
    if (store == nullptr || !Settings::ResetAll(*store))
      throw CommandError("the settings could not be reset");
    GlobalValue::SyncToDisk();  // as the settings panel does
    Settings::Apply(engine_);
    return {};
  });
}

}  // namespace rollway
