#pragma once

#include <memory>
#include <string>

#include "app/Session.h"

namespace rollway {

struct CommandLine;

/// The session a command line asks for, in the mode it names: the store in the data folder (the
/// player's unless told), the seed (from the clock unless told), the ad settings, the settings
/// reset, the recording or the replay, and where and how the session opens, begins and ends.
class SessionFactory {
 public:
  SessionFactory() = delete;

  /// Null, with `error` saying why, when the replay cannot be read, the recording could not be
  /// written where asked, or the session cannot be set up.
  static std::unique_ptr<Session> FromCommandLine(const CommandLine& line, std::string& error);
};

}  // namespace rollway
