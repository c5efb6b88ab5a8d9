#include "app/Console.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "app/GameHost.h"
#include "app/Session.h"
#include "game/DevMode.h"
#include "game/GameManager.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/LineReader.h"
#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/core/Value.h"
#include "platform/storage/Preferences.h"

namespace rollway {
namespace {

constexpr double kMaxSeconds = 24 * 3600;
constexpr int kMaxFrames = static_cast<int>(kMaxSeconds * 60);

std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

/// "Class.member" split at the first dot.
std::pair<std::string, std::string> SplitMember(const std::string& text) {
  const std::size_t dot = text.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) {
    throw CommandError(fmt::format("expected Class.name, got \"{}\"", Excerpt(text)));
  }
  return {text.substr(0, dot), text.substr(dot + 1)};
}

platform::Component& FindByClass(platform::Engine& engine, const std::string& className) {
  platform::Component* component = engine.FindComponentByClass(className, platform::Search::IncludeInactive);
  if (component == nullptr) throw CommandError(fmt::format("no {} in the scene", Excerpt(className)));
  return *component;
}

/// A value that could not be read is quoted at the end of its error (`..., got "TEXT"`, the text
/// or the one part of a vector that failed), and is cut there as `Excerpt` cuts a word.
std::string WithValueCut(const std::string& message) {
  const std::size_t at = message.find(", got \"");
  if (at == std::string::npos || message.size() < at + 8 || message.back() != '"') return message;
  const std::size_t from = at + 7;
  return message.substr(0, from) +
         Excerpt(std::string_view(message).substr(from, message.size() - 1 - from)) + '"';
}

/// A continue picks a run up after its fall or its game over (the continue prompt's buttons call
/// it then). From the menu there is no run to pick up, and a paused run is resumed, not continued:
/// either way the game would read Playing with nothing moving, so the console refuses.
void CheckContinue(const platform::Component& component) {
  const auto* manager = dynamic_cast<const GameManager*>(&component);
  if (manager == nullptr) return;
  if (manager->state == GameManager::State::Menu)
    throw CommandError(
        "GameManager.Continue picks up a run after its game over, and none has started "
        "(state Menu): send GameManager.StartGame");
  if (manager->state == GameManager::State::Pause)
    throw CommandError(
        "GameManager.Continue picks up a run after its game over, and this one is paused "
        "(state Pause): send PauseMenu.Resume");
}

/// Calls an operation as the game would from its first frame on: a scene that has just loaded
/// starts its components first, or their start would undo the call (a run begun before the
/// ball's start reads Playing and never rolls).
void StartWaitingThen(platform::Engine& engine, platform::Component& component,
                      const platform::OperationInfo& op, const platform::Value* argument) {
  engine.StartWaiting();
  op.call(component, argument);
}

std::string JoinFrom(const Console::Arguments& args, std::size_t first) {
  std::string joined;
  for (std::size_t i = first; i < args.size(); ++i) {
    if (i > first) joined += ' ';
    joined += args[i];
  }
  return joined;
}

}  // namespace

std::string Excerpt(std::string_view text) {
  constexpr std::size_t kLongest = 64;
  if (text.size() <= kLongest) return std::string(text);
  std::size_t cut = kLongest;
  // Back to the start of a UTF-8 character: continuation bytes are 10xxxxxx.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

std::string BlockAnswer(const std::vector<std::string>& lines) {
  std::string answer = fmt::format("lines {}\n", lines.size());
  for (const std::string& line : lines) {
    for (char c : line) answer += (c == '\n' || c == '\r') ? ' ' : c;
    answer += '\n';
  }
  return answer + ".";
}

float ParseFloatArgument(const std::string& text, std::string_view what) {
  const auto read = platform::ParseNumber<float>(text);
  if (!read) throw CommandError(read.Message(what, Excerpt(text)));
  return read.value;
}

int ParseIntArgument(const std::string& text, std::string_view what) {
  const auto read = platform::ParseNumber<std::int32_t>(text);
  if (!read) throw CommandError(read.Message(what, Excerpt(text)));
  return read.value;
}

Console::Console(Session& session)
    : session_(session), host_(session.Host()), engine_(session.Host().GetEngine()) {
  // A developer's tool: the debug key R clears every saved value here.
  DevMode::enabled = true;
  AddCoreCommands();
  AddWorldCommands();
  AddAdCommands();
  AddRenderCommands();
  AddUiCommands();
  AddPlaceCommands();
  AddSettingsCommands();
}

bool Console::Serve(std::istream& in, std::FILE* out, std::string& lost) {
  platform::LineReader reader(in);
  std::string line;
  while (!QuitRequested()) {
    const platform::LineReader::Read read = reader.Next(line);
    if (read == platform::LineReader::Read::End) break;
    // A line over the bound is read past without being kept, and answered like any bad line.
    const std::string answer =
        read == platform::LineReader::Read::TooLong
            ? fmt::format("error: line longer than {} bytes (1 MiB), skipped", reader.Longest())
            : Execute(line);
    if (answer.empty()) continue;
    errno = 0;
    std::fwrite(answer.data(), 1, answer.size(), out);
    std::fputc('\n', out);
    // An answer that cannot reach the caller ends the console: nobody reads what it does.
    if (std::fflush(out) != 0 || std::ferror(out) != 0) {
      lost = std::strerror(errno);
      return false;
    }
  }
  return true;
}

void Console::AddCommand(std::string name, std::string usage, std::size_t minArguments,
                         std::size_t maxArguments, Handler handler) {
  commands_.push_back({std::move(name), std::move(usage), minArguments, maxArguments, std::move(handler)});
}

std::string Console::Execute(std::string_view line) {
  // A script written with CRLF line ends sends each command with a carriage return at its end.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // A control character would be echoed into the answer (a NUL cutting it short, a carriage
  // return overwriting it on a terminal), so such a line is refused whole.
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t') || byte == 0x7f)
      return fmt::format("error: the command holds a control character (byte 0x{:02x})", byte);
  }
  const std::vector<std::string> words = SplitWords(line);
  if (words.empty()) return "error: empty command";
  for (const Command& command : commands_) {
    if (command.name != words[0]) continue;
    const Arguments args(words.begin() + 1, words.end());
    if (args.size() < command.minArguments || args.size() > command.maxArguments) {
      return "error: usage: " + command.usage;
    }
    try {
      std::string answer = command.handler(args);
      return answer.empty() ? "ok" : answer;
    } catch (const CommandError& e) {
      return std::string("error: ") + e.what();
    } catch (const std::exception& e) {
      return std::string("error: ") + command.name + " failed: " + e.what();
    }
  }
  return fmt::format("error: unknown command \"{}\" (see docs/console.md)", Excerpt(words[0]));
}

void Console::AddCoreCommands() {
  AddCommand("load", "load NAME", 1, 1, [this](const Arguments& args) -> std::string {
    if (engine_.FindScene(args[0]) == nullptr)
      throw CommandError(fmt::format("no scene named \"{}\"", Excerpt(args[0])));
    engine_.LoadScene(args[0]);
    return {};
  });

  AddCommand("step", "step N [DT]", 1, 2, [this](const Arguments& args) -> std::string {
    const int frames = ParseIntArgument(args[0], "N");
    // As many frames as `seconds` may run at most: a day of 1/60 s frames.
    if (frames < 0 || frames > kMaxFrames)
      throw CommandError(fmt::format("N must be from 0 to {}", kMaxFrames));
    const float dt = args.size() > 1 ? ParseFloatArgument(args[1], "DT") : 1.0f / 60.0f;
    if (dt < 0 || dt > Session::kLongestFrame)
      throw CommandError(fmt::format("DT must be between 0 and {} seconds", Session::kLongestFrame));
    for (int i = 0; i < frames; ++i) session_.Advance(dt);
    return {};
  });

  AddCommand("seconds", "seconds S", 1, 1, [this](const Arguments& args) -> std::string {
    const float seconds = ParseFloatArgument(args[0], "S");
    if (seconds < 0 || seconds > kMaxSeconds) throw CommandError("S must be between 0 and 86400");
    const double end = engine_.Time().RealTime() + seconds;
    // Whole frames of 1/60 s until S seconds have passed (the last frame may overshoot a little).
    while (engine_.Time().RealTime() + 1e-6 < end) session_.Advance(1.0f / 60.0f);
    return {};
  });

  AddCommand("state", "state", 0, 0, [](const Arguments&) -> std::string {
    if (!GameManager::Instance) throw CommandError("no GameManager in the scene");
    return GameManager::StateName(GameManager::Instance->state);
  });

  // The saved values the pref commands read and change; an error where there is no store.
  const auto preferences = [this]() -> platform::Preferences& {
    platform::Preferences* store = engine_.GetPreferences();
    if (store == nullptr) throw CommandError("no preferences store");
    return *store;
  };

  AddCommand("pref", "pref KEY [VALUE]", 1, 2, [preferences](const Arguments& args) -> std::string {
    platform::Preferences& store = preferences();
    if (args.size() == 1) {
      auto value = store.Find(args[0]);
      return value ? std::to_string(*value) : "none";
    }
    const int value = ParseIntArgument(args[1], "VALUE");
    if (!store.SetInt(args[0], value)) throw CommandError(fmt::format("\"{}\" could not be saved", args[0]));
    return {};
  });

  AddCommand("prefs-clear", "prefs-clear", 0, 0, [preferences](const Arguments&) -> std::string {
    platform::Preferences& store = preferences();
    if (!store.DeleteAll()) throw CommandError("the preferences could not be cleared");
    return {};
  });

  AddCommand("prefs-unsynced", "prefs-unsynced", 0, 0, [preferences](const Arguments&) -> std::string {
    platform::Preferences& store = preferences();
    return std::to_string(store.UnsyncedWrites());
  });

  AddCommand("prefs-sync", "prefs-sync", 0, 0, [preferences](const Arguments&) -> std::string {
    platform::Preferences& store = preferences();
    if (!store.SyncToDisk()) throw CommandError("the preferences could not be synced to the disk");
    return {};
  });

  AddCommand("prefs-status", "prefs-status", 0, 0, [preferences](const Arguments&) -> std::string {
    return platform::kSavingNames.Name(preferences().SavingState());
  });

  AddCommand("send", "send Class.Operation [ARGUMENT]", 1, 64, [this](const Arguments& args) -> std::string {
    auto [className, operationName] = SplitMember(args[0]);
    platform::Component& component = FindByClass(engine_, className);
    const platform::OperationInfo* op = component.Class().FindOperation(operationName);
    if (op == nullptr)
      throw CommandError(fmt::format("{} has no operation {}", className, Excerpt(operationName)));
    if (className == "GameManager" && operationName == "Continue") CheckContinue(component);
    if (!op->argument) {
      if (args.size() > 1) throw CommandError(fmt::format("{} takes no argument", args[0]));
      StartWaitingThen(engine_, component, *op, nullptr);
      return {};
    }
    if (args.size() < 2) {
      throw CommandError(fmt::format("{} takes {}", args[0], platform::KindName(*op->argument)));
    }
    std::string error;
    auto value = platform::ParseValue(*op->argument, JoinFrom(args, 1), args[0], &error);
    if (!value) throw CommandError(WithValueCut(error));
    StartWaitingThen(engine_, component, *op, &*value);
    return {};
  });

  AddCommand("get", "get Class.field", 1, 1, [this](const Arguments& args) -> std::string {
    auto [className, fieldName] = SplitMember(args[0]);
    platform::Component& component = FindByClass(engine_, className);
    const platform::FieldInfo* field = component.Class().FindField(fieldName);
    if (field == nullptr)
      throw CommandError(fmt::format("{} has no field {}", className, Excerpt(fieldName)));
    return platform::FormatValue(field->get(component));
  });

  AddCommand("set", "set Class.field VALUE", 2, 64, [this](const Arguments& args) -> std::string {
    auto [className, fieldName] = SplitMember(args[0]);
    platform::Component& component = FindByClass(engine_, className);
    const platform::FieldInfo* field = component.Class().FindField(fieldName);
    if (field == nullptr)
      throw CommandError(fmt::format("{} has no field {}", className, Excerpt(fieldName)));
    const std::string text = JoinFrom(args, 1);
    std::optional<platform::Value> value;
    std::string error;
    if (field->kind == platform::ValueKind::Object) {
      platform::GameObject* object = text == "none" ? nullptr : engine_.FindObject(text);
      if (object == nullptr && text != "none")
        throw CommandError(fmt::format("no object at \"{}\"", Excerpt(text)));
      value = platform::Value(object);
    } else {
      value = platform::ParseValue(field->kind, text, args[0], &error);
    }
    if (!value) throw CommandError(WithValueCut(error));
    if (!field->InRange(*value)) {
      throw CommandError(fmt::format("{} must be from {} to {}, got \"{}\"", args[0],
                                     platform::FormatFloat(static_cast<float>(field->min.value_or(0))),
                                     platform::FormatFloat(static_cast<float>(field->max.value_or(0))),
                                     Excerpt(text)));
    }
    if (!field->set(component, *value))
      throw CommandError(fmt::format("{} cannot take \"{}\"", args[0], Excerpt(text)));
    return {};
  });

  AddCommand("log", "log", 0, 0, [](const Arguments&) -> std::string {
    std::vector<std::string> lines;
    for (const platform::LogLine& line : platform::Log::TakeLines()) {
      lines.push_back((line.level == platform::LogLevel::Info ? "info: " : "error: ") + line.text);
    }
    return BlockAnswer(lines);
  });

  AddCommand("quit", "quit", 0, 0, [this](const Arguments&) -> std::string {
    quit_ = true;
    session_.Quit();
    return {};
  });
}

}  // namespace rollway
