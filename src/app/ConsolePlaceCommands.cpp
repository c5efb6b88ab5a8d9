// The console's commands for the ball's contacts: `place` puts a fresh copy of one of the world's
// contact objects anywhere, and `vibrations` reads how often the game asked the device to vibrate.
#include <fmt/format.h>

#include "app/Console.h"
#include "app/GameHost.h"
#include "platform/app/AppServices.h"
#include "platform/app/HeadlessAppBackend.h"
#include "platform/core/Engine.h"
#include "scenes/ContactObjects.h"

namespace rollway {

void Console::AddPlaceCommands() {
  AddCommand("place", "place KIND X Y Z", 4, 4, [this](const Arguments& args) -> std::string {
    const auto kind = ContactObjects::KindFromName(args[0]);
    if (!kind)
      throw CommandError(
          fmt::format("unknown KIND \"{}\" (use {})", Excerpt(args[0]), ContactObjects::KindNames()));
    const glm::vec3 at{ParseFloatArgument(args[1], "X"), ParseFloatArgument(args[2], "Y"),
                       ParseFloatArgument(args[3], "Z")};
    // Far beyond the path, float precision (and the physics) go; a typo of a few digits lands there.
    for (const float coordinate : {at.x, at.y, at.z}) {
      if (std::abs(coordinate) > 1e6f) throw CommandError("X, Y and Z must be within 1000000 of the origin");
    }
    platform::GameObject& copy =
        engine_.Instantiate(*ContactObjects::Template(*kind), at, glm::quat(1, 0, 0, 0));
    copy.SetName(fmt::format("placed-{}-{}", args[0], ++placed_));
    return copy.Path();
  });

  AddCommand("vibrations", "vibrations", 0, 0, [this](const Arguments&) -> std::string {
    platform::HeadlessAppBackend* recorder = host_.GetApp().Headless();
    if (recorder == nullptr) throw CommandError("vibrations are not being recorded");
    return std::to_string(recorder->Vibrations());
  });
}

}  // namespace rollway
