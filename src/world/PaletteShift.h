#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Sky.h"
#include "world/WavePalette.h"

namespace rollway {

/// Colours the world by the difficulty wave the ball is in, so a player sees the run move on: the
/// sky, the clouds, the light, the floors and the scenery take the wave's row of `palettes`, blended
/// from the colours shown over `blendSeconds` of game time once the ball passes a level gate. The
/// ball is in wave N once it has passed N gates (wave 1 before the first); past the last row the
/// last one holds, as the difficulty's last wave does. A scene starts in its wave's colours at once.
class PaletteShift : public platform::Component {
 public:
  std::vector<WavePalette> palettes;
  float blendSeconds = 3;

  platform::Ref<platform::Sky> sky;
  platform::Ref<platform::Light> light;
  platform::MaterialRef floorEasy, floorMedium, floorHard, stone, tower, island;

  /// The wave (from 1) whose colours are shown or being blended to.
  int Wave() const { return wave_; }
  /// The colours shown now.
  const WavePalette& Shown() const { return shown_; }
  /// The row of wave `wave` (from 1; past the last, the last). Needs a row.
  const WavePalette& Row(int wave) const;

  static void Describe(platform::ClassBuilder<PaletteShift>& c);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  int WaveNow() const;
  void Show(const WavePalette& colors);

  int wave_ = 1;
  WavePalette from_;
  WavePalette shown_;
  float blended_ = 1;
};

}  // namespace rollway
