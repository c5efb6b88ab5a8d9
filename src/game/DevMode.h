#pragma once

namespace rollway {

/// Whether the developer's keys are live: R clears every saved value. On in the automation console
/// and with `rollway --dev`; off for players, for whom R restarts the run.
struct DevMode {
  static inline bool enabled = false;
};

}  // namespace rollway
