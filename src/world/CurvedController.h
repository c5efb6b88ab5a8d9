#pragma once

#include <vector>

#include "game/IListener.h"
#include "platform/core/Component.h"
#include "platform/render/WorldBender.h"
#include "world/CurvedParameter.h"

namespace rollway {

/// Drives the world bend through a run: the two bend amounts glide to random targets, rest, and
/// glide again, with target ranges that change in timed stages. It writes the amounts to the
/// world bender only while the game is being played.
class CurvedController : public platform::Component, public IListener {
 public:
  platform::Ref<platform::WorldBender> worldBender;
  std::vector<CurvedParameter> curvedParameters;
  float XBend = 10;
  float YBend = 0;

  void IPlay() override;

  /// The stage in force (all 0 before the first stage takes effect).
  const CurvedParameter& StageInForce() const { return inForce; }

  static void Describe(platform::ClassBuilder<CurvedController>& c);

 protected:
  void OnFrame() override;

 private:
  platform::Routine UpdateCurvedCo();
  platform::Routine ControlCurvedCo();

  // The six private values in force, kept as one record; `delay` is unused here.
  CurvedParameter inForce;
};

}  // namespace rollway
