// The console's commands for the world: tilt and keys, the autopilot, object positions and
// activity, tag counts, the sounds played and the ball's skins.
#include <fmt/format.h>

#include <cmath>

#include "app/Console.h"
#include "app/GameHost.h"
#include "ball/Autopilot.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Value.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "scenes/BallSkins.h"

namespace rollway {

// Finds a command's object in one of two ways. "@BallController" is cut after the "@" and looked
// up as a component's class, inactive ones included, and the answer is that component's owner;
// other text goes to the engine as an object path. A lookup that finds nothing throws, so callers
// use the reference without a check.
platform::GameObject& Console::ObjectAt(const std::string& path) {
  if (path.starts_with("@")) {
    const std::string className = path.substr(1);
    platform::Component* component =
        engine_.FindComponentByClass(className, platform::Search::IncludeInactive);
    if (component == nullptr) throw CommandError(fmt::format("no {} in the scene", Excerpt(className)));
    return component->Owner();
  }
  platform::GameObject* object = engine_.FindObject(path);
  if (object == nullptr) throw CommandError(fmt::format("no object at \"{}\"", Excerpt(path)));
  return *object;
}

// The two numbers after each usage text are the fewest and the most arguments. Handlers read
// args[0] unchecked and rely on that minimum. They also capture this, so they must not outlive the
// console.
void Console::AddWorldCommands() {
  AddCommand("tilt", "tilt X [Y Z] | tilt clear", 1, 3, [this](const Arguments& args) -> std::string {
    if (args.size() == 1 && args[0] == "clear") {
      host_.GetInput().ClearTilt();
      return {};
    }
    // Two arguments pass the 1 to 3 count, but Y without Z is no form of the command; "tilt clear
    // 0" ends here too.
    if (args.size() == 2) throw CommandError("usage: tilt X [Y Z] | tilt clear");
    const auto component = [&args](std::size_t i, const char* name) {
      const float value = ParseFloatArgument(args[i], name);
      // No accelerometer reads more; the input would hold a larger value at the bound.
      if (std::abs(value) > platform::Input::kMaxReading) {
        throw CommandError(fmt::format("{} must be from -{} to {} g, got \"{}\"", name,
                                       platform::Input::kMaxReading, platform::Input::kMaxReading,
                                       Excerpt(args[i])));
      }
      return value;
    };
    // All the components are parsed before the input is touched, so a bad Z leaves the earlier
    // tilt in place. Left out, Y is 0 and Z is -1: "tilt 0.5" sets {0.5, 0, -1}.
    const float x = component(0, "X");
    const float y = args.size() > 1 ? component(1, "Y") : 0.0f;
    const float z = args.size() > 2 ? component(2, "Z") : -1.0f;
    host_.GetInput().SetTilt({x, y, z});
    return {};
  });

  AddCommand("key", "key NAME", 1, 1, [this](const Arguments& args) -> std::string {
    const auto key = platform::KeyFromName(args[0]);
    if (!key) throw CommandError(fmt::format("unknown key \"{}\"", Excerpt(args[0])));
    host_.GetInput().PressKey(*key);
    return {};
  });

  AddCommand("autopilot", "autopilot on|off", 1, 1, [this](const Arguments& args) -> std::string {
    // The next line takes whatever is not "on" as off, so without this check a mistyped "On" would
    // quietly switch the autopilot off.
    if (args[0] != "on" && args[0] != "off") throw CommandError("usage: autopilot on|off");
    host_.GetAutopilot().enabled = args[0] == "on";
    return {};
  });

  AddCommand("pos", "pos PATH", 1, 1, [this](const Arguments& args) -> std::string {
    return platform::FormatValue(ObjectAt(args[0]).GetTransform().Position());
  });

  AddCommand("active", "active PATH", 1, 1, [this](const Arguments& args) -> std::string {
    return ObjectAt(args[0]).ActiveInHierarchy() ? "true" : "false";
  });

  AddCommand("count", "count TAG", 1, 1, [this](const Arguments& args) -> std::string {
    // Inactive objects count as well, and a tag that nothing carries answers 0, not an error.
    return std::to_string(engine_.FindObjectsWithTag(args[0], platform::Search::IncludeInactive).size());
  });

  AddCommand("sounds", "sounds", 0, 0, [this](const Arguments&) -> std::string {
    platform::RecordingAudioBackend* recording = host_.GetAudio().Recording();
    // An error here keeps "nothing records" apart from an empty list, which means that no sound
    // was there to report.
    if (recording == nullptr) throw CommandError("sounds are not being recorded");
    std::vector<std::string> lines;
    for (const auto& sound : recording->TakeStarted()) {
      // A sound heard from one side says where: `pan P`, −1 (left) to 1 (right); centred, nothing.
      if (sound.pan != 0) {
        lines.push_back(fmt::format("{} {} pan {}", sound.clip, platform::FormatFloat(sound.gain),
                                    platform::FormatFloat(sound.pan)));
      } else {
        lines.push_back(fmt::format("{} {}", sound.clip, platform::FormatFloat(sound.gain)));
      }
    }
    return BlockAnswer(lines);
  });

  // What each skin looks like, by the material name that `get BallController.skin` answers.
  AddCommand("skins", "skins", 0, 0, [](const Arguments&) -> std::string {
    std::vector<std::string> lines;
    const std::vector<BallSkins::Skin>& skins = BallSkins::All();
    const std::vector<platform::MaterialRef>& materials = BallSkins::Materials();
    // Skins and materials are matched by index, and only the skins bound the loop: materials must
    // hold at least as many entries, in the same order.
    for (std::size_t id = 0; id < skins.size(); ++id) {
      lines.push_back(fmt::format("{} {} {}", materials[id]->name, kSkinPatternNames.Name(skins[id].pattern),
                                  skins[id].price));
    }
    return BlockAnswer(lines);
  });
}

}  // namespace rollway
