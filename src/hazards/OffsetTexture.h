#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace rollway {

/// Scrolls the main texture of its renderer sideways along the texture's horizontal axis,
/// `speed` texture widths per second of game time, wrapping every 1 / `speed` seconds (the arrows
/// of the boost pads). It scrolls the renderer's own copy of the material, not the shared one.
class OffsetTexture : public platform::Component {
 public:
  float speed = 1;

  static void Describe(platform::ClassBuilder<OffsetTexture>& c);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  platform::MaterialRef mat;
};

}  // namespace rollway
