#include "hazards/OffsetTexture.h"

#include <cmath>
#include <cstdint>

#include "platform/core/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "world/CameraSight.h"

namespace rollway {

void OffsetTexture::OnStart() {
  if (auto* renderer = Owner().Get<platform::MeshRenderer>()) mat = renderer->GetMaterial();
}

namespace {

/// The remainder of `x` over one, with the sign of `x`, as the library's general remainder gives it:
/// below 2^52 the whole part is a whole number a double holds, and taking it away is exact.
double WholeRemainder(double x) {
  if (!(std::fabs(x) < 0x1p52)) return std::fmod(x, 1.0);
  const double rest = x - static_cast<double>(static_cast<std::int64_t>(x));
  return rest == 0 ? std::copysign(0.0, x) : rest;
}

}  // namespace

void OffsetTexture::OnFrame() {
  // The scroll follows the game's clock: out of sight it may hold still, back in sight it is in step.
  if (!mat || !CameraSight::Reaches(GetTransform())) return;
  const double offset = WholeRemainder(GetEngine().Time().GameTime() * speed);
  mat->mainTextureOffset = {static_cast<float>(offset), 0};
}

void OffsetTexture::Describe(platform::ClassBuilder<OffsetTexture>& c) {
  c.Field("speed", &OffsetTexture::speed);
}

}  // namespace rollway
