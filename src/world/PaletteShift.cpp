/*
 * Turns the count of gates passed into a palette row and paints it onto the sky, light and
 * materials. The start paints the row whole; later frames compare the wave with the one held, and
 * a change restarts a blend that runs until `blended_` reaches 1. Both paths paint through `Show`,
 * which also records the colours as the next blend's starting point.
 */
#include "world/PaletteShift.h"

#include <algorithm>

#include "game/GameManager.h"
#include "platform/core/Engine.h"

namespace rollway {

const WavePalette& PaletteShift::Row(int wave) const {
  // With no rows the clamp's bounds would cross, so both callers here check for an empty list
  // first. With 5 rows, wave 7 reads index 4.
  const int last = static_cast<int>(palettes.size());
  return palettes[static_cast<std::size_t>(std::clamp(wave, 1, last) - 1)];
}

int PaletteShift::WaveNow() const {
  const int passed = GameManager::Instance ? GameManager::Instance->currentLevel : 0;
  // The inner maximum keeps the bounds in order when there are no rows.
  return std::clamp(passed, 1, std::max(static_cast<int>(palettes.size()), 1));
}

void PaletteShift::OnStart() {
  if (palettes.empty()) return;
  wave_ = WaveNow();
  blended_ = 1;
  Show(Row(wave_));
}

void PaletteShift::OnFrame() {
  if (palettes.empty()) return;
  const int wave = WaveNow();
  if (wave != wave_) {
    // From what is shown now, so a gate passed mid-blend carries on smoothly.
    from_ = shown_;
    wave_ = wave;
    blended_ = 0;
  }
  if (blended_ >= 1) return;
  blended_ = std::min(1.0f, blended_ + GetEngine().Time().DeltaTime() / std::max(blendSeconds, 1e-3f));
  // Eases in and out: a quarter of the way through, 0.25 becomes about 0.16.
  const float t = blended_ * blended_ * (3 - 2 * blended_);
  Show(WavePalette::Mix(from_, Row(wave_), t));
}

void PaletteShift::Show(const WavePalette& colors) {
  shown_ = colors;
  if (sky) {
    sky->zenith = colors.zenith;
    sky->middle = colors.middle;
    sky->horizon = colors.horizon;
    sky->below = colors.below;
    sky->sunColor = colors.sun;
    sky->cloudLight = colors.cloudLight;
    sky->cloudShade = colors.cloudShade;
    sky->deepCloudLight = colors.deepCloudLight;
    sky->deepCloudShade = colors.deepCloudShade;
  }
  if (light) {
    light->color = colors.light;
    light->ambient = colors.ambient;
  }
  const std::pair<const platform::MaterialRef*, glm::vec3> tinted[] = {
      {&floorEasy, colors.floorEasy}, {&floorMedium, colors.floorMedium},
      {&floorHard, colors.floorHard}, {&stone, colors.stone},
      {&tower, colors.tower},         {&island, colors.island},
  };
  for (const auto& [material, color] : tinted) {
    // Replaces only the RGB; the material keeps its own alpha.
    if (*material) (*material)->color = glm::vec4(color, (*material)->color.a);
  }
}

void PaletteShift::Describe(platform::ClassBuilder<PaletteShift>& c) {
  c.Field("blendSeconds", &PaletteShift::blendSeconds)
      .Range(0, 60)
      .ReadOnlyField("wave", platform::ValueKind::Int,
                     [](const PaletteShift& p) -> platform::Value { return p.Wave(); });
}

}  // namespace rollway
